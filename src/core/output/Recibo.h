#pragma once
// The receipt (".rec") that the transmission program writes beside each
// declaration file it delivers: one line of 100 characters whose last ten are
// the check value of the first ninety (selar library).

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace kova {

struct ReciboTransmissao {
    QString numero;               // 1-9, first character "5", "3" or "9"
    QString inscricao;            // 10-23
    QString crcArquivo;           // 24-33, check value of the declaration file
    QString qtdEstabelecimentos;  // 34-38
    QString qtdVinculos;          // 39-44
    QString data;                 // 45-52 ddmmaaaa
    QString hora;                 // 53-56 hhmm
    QString hash;                 // 59-90
    QString crcRecibo;            // 91-100
};

inline constexpr int kTamanhoLinhaRecibo = 100;

ReciboTransmissao LeLinhaRecibo(const QString &linha);
// The first line of a receipt file (empty when it cannot be read).
QString PrimeiraLinhaRecibo(const QString &caminho);
// Receipt path of a declaration file: its first ".dec" becomes ".rec".
QString CaminhoRecibo(const QString &caminhoDeclaracao);

// "590", "390" or "990" + the nine digits; empty for any other first character.
QString NumeroReciboExibido(const QString &numero);

// The check value of the first 90 characters through the selar library, as ten
// digits; empty when the library or its function cannot be loaded.
QString SeloRecibo(const QByteArray &noventa);

// Whether positions 91-100 hold the check value of positions 1-90. When the
// library cannot be loaded: the error "Função não pode ser carregada" and false,
// with *carregou (when given) false.
bool VerificaCRC(const QString &linha, bool *carregou = nullptr);

// Digits with thousands points: 1234 -> "1.234", 000012 -> "12".
QString FormataMilhar(const QString &digitos);

// The protocol's parameters in report order ("AnoBase", "CREA", "CNPJ", ...).
QList<std::pair<QString, QString>> ParametrosProtocolo(const ReciboTransmissao &r, const QString &anoBase);

// The protocol's parameters read from a receipt file: its first line, checked
// by VerificaCRC. Empty when the check fails ("Arquivo .rec inválido" when the
// library loaded but the value does not match).
QList<std::pair<QString, QString>> ParametrosDoRecibo(const QString &caminhoRecibo, const QString &anoBase);

// A complete receipt line (100 characters) from positions 1-90, the check value appended.
QByteArray MontaLinhaRecibo(const ReciboTransmissao &r);

}  // namespace kova
