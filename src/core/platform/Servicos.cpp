/*
 * Holds the clock, the printer list and the help viewer as pointers not owned; each null pointer
 * falls back to a built-in default: the system clock, no printers, and help that does nothing.
 * hoje reads the current clock, so a fake clock fixes the date as well.
 */
#include "Servicos.h"
#include "Progresso.h"

namespace kova {

namespace {
Progresso gSemProgresso;
Relogio gRelogioSistema;
const Relogio *gRelogio = nullptr;

class SemImpressoras final : public Impressoras {
public:
    // With no printer list installed, every caller sees no printers.
    QStringList lista() const override { return {}; }
};
SemImpressoras gSemImpressoras;
const Impressoras *gImpressoras = nullptr;

class AjudaMuda final : public Ajuda {
public:
    void mostraAjuda() override {}
    void mostraAjudaContexto(int) override {}
};
AjudaMuda gAjudaMuda;
Ajuda *gAjuda = nullptr;
}  // namespace

Progresso &semProgresso() { return gSemProgresso; }

const Relogio &relogio() { return gRelogio ? *gRelogio : gRelogioSistema; }
void defineRelogio(const Relogio *r) { gRelogio = r; }
QDate hoje() { return relogio().agora().date(); }

const Impressoras &impressoras() { return gImpressoras ? *gImpressoras : gSemImpressoras; }
void defineImpressoras(const Impressoras *i) { gImpressoras = i; }

Ajuda &ajuda() { return gAjuda ? *gAjuda : gAjudaMuda; }
void defineAjuda(Ajuda *a) { gAjuda = a; }

void MostraAjuda() { ajuda().mostraAjuda(); }
void MostraAjudaContexto(int contexto) { ajuda().mostraAjudaContexto(contexto); }

}  // namespace kova
