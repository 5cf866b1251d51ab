#pragma once
// Staging of the records accepted by the structure analysis: one row of
// Te8resp per header, Te8emp per establishment, Te8vinc per link. Rows are
// inserted in batched transactions; a run that fails drops the tables.

#include "data/InsercaoPreparada.h"
#include "output/ugClArquivo.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

namespace kova {

class Transacao;

class CargaEstrutura {
public:
    CargaEstrutura(QSqlDatabase db, const TArquivoKovaTipoZero &t0, const TArquivoKovaTipoUm &t1,
                   const TArquivoKovaTipoDois &t2);
    ~CargaEstrutura();

    static void CriaTabelas(QSqlDatabase db);   // Te8emp, Te8vinc, Te8resp (replacing)
    static void ApagaTabelas(QSqlDatabase db);

    // Header row; returns whether it declares a rectification.
    bool InsereResponsavel(QByteArrayView registro);
    void InsereEstabelecimento(QByteArrayView registro, const QString &anoArquivo);
    // `zeraValores`: a previous year's file in import mode; its values are
    // staged as zeros and its leaves, hours and union fields left empty.
    void InsereVinculo(QByteArrayView registro, const QString &anoArquivo, bool zeraValores);
    void GravaContagem(const QString &ano, const QString &inscricao, const QString &prefixo, int vinculos,
                       int estrangeiros);
    // Sequence number of an already staged establishment of that key.
    std::optional<QString> SequenciaEstabelecimento(const QString &ano, const QString &inscricao,
                                                    const QString &prefixo);
    void GravaPesquisa(const QString &pesquisa);

    // Commits what is pending (kept rows) or drops it.
    void Confirma();
    void Descarta();

private:
    void executa(InsercaoPreparada &i);

    QSqlDatabase m_db;
    const TArquivoKovaTipoZero &m_t0;
    const TArquivoKovaTipoUm &m_t1;
    const TArquivoKovaTipoDois &m_t2;
    std::unique_ptr<Transacao> m_transacao;
    int m_linhasLote = 0;
    std::unique_ptr<InsercaoPreparada> m_insResp, m_insEmp, m_insVinc, m_contagem, m_pesquisa;
    QSqlQuery m_existe;
};

// Field text of a record as the analysis stages it (Windows-1252 decoded,
// control bytes as their stand-ins: see cp1252::decodificaTexto).
QString TextoCampo(const TArquivo &d, QByteArrayView registro);

}  // namespace kova
