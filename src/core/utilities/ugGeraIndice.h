#pragma once
// Re-indexing of the data folder's tables on request: SQLite's integrity
// check first, then the fixed list of index rebuilds (RecriaIndice), the bar
// moving to each step's position; the first failing step ends the work.

#include <QSqlDatabase>

namespace kova {

class Progresso;

// Range of the bar (0 to 17); later positions show a full bar.
inline constexpr int kMaximoBarraIndices = 17;
// Bar position after each step of indicesReindexacao(), 0 where the bar stays.
int PosicaoBarraIndice(int passo);

// Rebuilds every index of the list. A damaged database or a failing step shows
// "Arquivos com problemas. Reinstale novamente o sistema PLKOVA" + base year
// + "." and returns false (the steps before it stay done, the later ones are
// not taken); success shows "Arquivos indexados com sucesso.". On the
// office's server a login that may not act as the tables' owner (a desk) is
// told who may, and nothing is tried.
bool GeraIndices(QSqlDatabase db, Progresso &p);

}  // namespace kova
