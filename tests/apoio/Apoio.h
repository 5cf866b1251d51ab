#pragma once
// Test support: a temporary program folder with an installed database, and a
// scripted interlocutor that records every message box.

#include "platform/Interlocutor.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

namespace kova {
class TdmPLKova;
}

namespace kova::teste {

class InterlocutorRoteiro final : public Interlocutor {
public:
    InterlocutorRoteiro();
    ~InterlocutorRoteiro() override;
    int mostra(const Caixa &c) override;

    QList<Caixa> caixas;       // every box shown, in order
    QList<int> respostas;      // answers to give, in order; the default button when empty

    QStringList textos() const;
    QStringList codigos() const;
    void limpa() { caixas.clear(); respostas.clear(); }
};

// A fresh program folder (KOVA_HOME) for one test; with `instala`, the data
// folder and database are installed and the session opened. When the run
// chooses the server (KOVA_BANCO=postgresql), the test also gets a schema of
// its own there (KOVA_PG_ESQUEMA), dropped with the folder.
class ProgramaTeste {
public:
    explicit ProgramaTeste(bool instala = true);
    ~ProgramaTeste();

    QString pasta() const { return m_dir.path(); }
    QSqlDatabase db() const;
    TdmPLKova *dm() const { return m_dm.get(); }

private:
    QTemporaryDir m_dir;
    QString m_esquema;
    std::unique_ptr<TdmPLKova> m_dm;
};

// Whether this run works on the server (the tests of the embedded file's own
// format skip themselves there).
bool testeNoServidor();

// Puts one row into a table, replacing the row of the same primary key when
// there is one (what both database dialects accept). `alvo` is the table
// name, optionally followed by its column list: "TB8MUNIC (CoMunicipio, NoMunicipio)";
// without a list the values fill the table's first fields. Returns false when refused.
bool substituiLinha(QSqlDatabase db, const QString &alvo, const QVariantList &valores);

// A valid PIS/PASEP: the ten digits given and their check digit.
QString PisComDigito(const QString &dezDigitos);

// A complete link of the base year that passes every save check of the link
// window, in the form the window holds it (money shown as "1.500,00").
QHash<QString, QString> VinculoCompleto(const QString &pis, const QString &admissao, const QString &nome);

// Folder of the official reference tables given to the build (empty when none).
QString pastaDadosOficiais();

}  // namespace kova::teste
