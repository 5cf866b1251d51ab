#pragma once
// Lines of the establishment and link lists that wizards and maintenance
// windows show in combo and check-list boxes. The window empties its box and
// adds these lines in order; the key of a line is read back from its text.

#include "EstabelecimentoEscolhido.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kova {

// Registration number (formatted, 18 wide), two spaces, prefix, two spaces, name.
// With filtro 'N' only establishments that declare links (InKovaNegEstabelecimento "0").
QStringList ListaEstabelecimentosCombo(const QString &anoBase, QChar filtro);
// As above, ordered by number and prefix (ordem "0") or by name.
QStringList ListaEstabelecimentos(const QString &anoBase, QChar filtro, const QString &ordem);
// The key of a line of those lists: the fourteen digits taken back out of the
// formatted number (a CEI, "99-999-99.999-9/9", gets "00" in front; an
// unformatted number is its first 14 characters) and the prefix at 21-22.
EstabelecimentoEscolhido EscolhaDaLinhaEstabelecimento(const QString &linha);
// The links of one establishment: ordem "0" by PIS ("PIS  admission  name"),
// otherwise by name ("name(52)  PIS  admission"), PIS and dates formatted.
QStringList ListaVinculos(const QString &anoBase, const QString &inscricao, const QString &ordem,
                          const QString &prefixo);

// The same lines with the key each one stands for, so that a window acts on
// the row and never reads the key back from a text cut to its box's width.
struct LinhaEstabelecimentoLista {
    QString texto, inscricao, prefixo, tipo, nome;
};
struct LinhaVinculoLista {
    QString texto, pis, admissao, nome;
};
QList<LinhaEstabelecimentoLista> LinhasEstabelecimentosCombo(const QString &anoBase, QChar filtro);
QList<LinhaVinculoLista> LinhasVinculos(const QString &anoBase, const QString &inscricao, const QString &ordem,
                                        const QString &prefixo);

// A line of a check-list box.
struct ItemMarcavel {
    QString texto;
    bool marcado = false;
};
// Appends to `lista` the first 65 characters of every checked line, in order;
// returns the number of lines added.
int ItensMarcados(const QList<ItemMarcavel> &itens, QStringList &lista);
int MaiorItem(const QStringList &linhas);

}  // namespace kova
