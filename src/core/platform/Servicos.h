#pragma once
// Seams for the other outside effects: the clock, the printer list and the
// help viewer. Each has a default that the desktop uses; tests install fakes.

#include <QDateTime>
#include <QStringList>

namespace kova {

class Relogio {
public:
    virtual ~Relogio() = default;
    virtual QDateTime agora() const { return QDateTime::currentDateTime(); }
};
const Relogio &relogio();
void defineRelogio(const Relogio *r);   // not owned; nullptr restores the system clock
QDate hoje();

class Impressoras {
public:
    virtual ~Impressoras() = default;
    virtual QStringList lista() const = 0;   // installed printers; empty when none
};
const Impressoras &impressoras();
void defineImpressoras(const Impressoras *i);

class Ajuda {
public:
    virtual ~Ajuda() = default;
    virtual void mostraAjuda() = 0;                     // the table of contents
    virtual void mostraAjudaContexto(int contexto) = 0; // one topic
};
Ajuda &ajuda();
void defineAjuda(Ajuda *a);

// Help calls of the windows.
void MostraAjuda();
void MostraAjudaContexto(int contexto);

}  // namespace kova
