#pragma once
// The responsible person as one writing checks and writes it. Every front
// that writes (the writing and rectification wizards, the analyser, `kova
// gravar`, `kova retificar`) goes through here, so a declaration gives the
// same file whichever front writes it: the stored row, with the
// rectification flag of the call and the dates of this writing in place of
// whatever flag and dates the row holds.

#include "entry/Critica.h"

#include <QSqlDatabase>
#include <QString>

namespace kova {

struct DatasGravacao {
    bool retificacao = false;
    // "ddmmaaaa" given for this writing. Empty: no date belongs to this
    // writing (the analyser rewrites a file with the dates it read), or it is
    // not known yet (the wizard asks for it after the check, and checks it then).
    QString dataGeracao;
};

// The header's rectification and generation dates of a writing: with a date
// given, the generation date is that date and the rectification date is that
// date too in a rectification, "00000000" otherwise; without one, the dates
// stored.
struct DatasCabecalho {
    QString retificacao;
    QString geracao;
};
DatasCabecalho DatasDoCabecalho(const DatasGravacao &d, const QString &retificacaoGuardada,
                                const QString &geracaoGuardada);

// The stored responsible person (BD8Resp) checked as the responsible-person
// window checks it when it saves: "0000", or the first code that refuses it,
// told through the message seam. A writing from the command line runs it
// where the wizard runs the same checks on its page.
Critica ConfereResponsavelGuardado(QSqlDatabase db);

// How a finding's line names the responsible person: "responsável CNPJ
// 11.222.333/0001-81" (CEI, CPF likewise), from BD8Resp or, with the work
// tables, Te8resp; "responsável" alone when there is no number.
QString IdentificacaoResponsavel(QSqlDatabase db, bool tabelasTrabalho);

}  // namespace kova
