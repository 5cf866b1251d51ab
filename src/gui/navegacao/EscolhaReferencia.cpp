/*
 * Opens the reference-table picker for a selector and returns the code chosen there, unless a
 * chooser was installed, which then answers every call instead. The municipality and CNAE pickers
 * reuse the permanent window while it exists and otherwise build a temporary one. The other
 * selectors always build a fresh dialog on the stack. Each picker fills a local in-memory record,
 * and the code is read back from that record or from the picker.
 */
#include "EscolhaReferencia.h"

#include "data/RegistroEdicao.h"
#include "data/ufmTb8Munic.h"
#include "data/ufmTb8NatJu.h"
#include "data/ufmTb8cnae.h"
#include "shell/JanelasPermanentes.h"

#include <memory>

namespace kova {

namespace {
// A function-local static is built on first use, so DefineEscolhedorReferencia and
// EscolheReferencia share one chooser.
EscolhedorReferencia &escolhedor()
{
    static EscolhedorReferencia f;
    return f;
}

// A QPointer turns null once its window is deleted, so a destroyed permanent window falls through
// to a new one. The new window lives in the caller's `local` and dies when that scope ends.
template <class T>
T *permanenteOuNova(QPointer<T> &permanente, std::unique_ptr<T> &local, QWidget *parent)
{
    if (permanente) return permanente.data();
    local = std::make_unique<T>(parent);
    return local.get();
}
}  // namespace

void DefineEscolhedorReferencia(EscolhedorReferencia f) { escolhedor() = std::move(f); }

QString EscolheReferencia(Seletor seletor, QWidget *parent)
{
    // An empty std::function tests false, so after DefineEscolhedorReferencia with an empty
    // chooser the pickers run again.
    if (escolhedor()) return escolhedor()(seletor, parent);
    RegistroMemoria registro;
    switch (seletor) {
    case Seletor::Municipio: {
        std::unique_ptr<TfrmT8Munic> local;
        TfrmT8Munic *p = permanenteOuNova(janelas().frmT8Munic, local, parent);
        // The municipality picker reports through the record's "CoMunicipio" field, not through
        // trechoEscolhido.
        p->mostra(registro, QStringLiteral("CoMunicipio"));
        return registro.texto(QStringLiteral("CoMunicipio"));
    }
    case Seletor::Cnae: {
        std::unique_ptr<TfmTb8Cnae> local;
        TfmTb8Cnae *p = permanenteOuNova(janelas().fmTb8Cnae, local, parent);
        p->defineRegistro(&registro);
        p->exec();
        // Detaches the record first, because the permanent window outlives `registro`, which is
        // local to this call.
        p->defineRegistro(nullptr);
        return p->trechoEscolhido();
    }
    case Seletor::NatJuridica: {
        TfmTb8NatJu p(parent);
        p.defineRegistro(&registro);
        p.exec();
        return p.trechoEscolhido();
    }
    default: {
        TfmSeletorReferencia p(seletor, parent);
        p.defineRegistro(&registro);
        p.exec();
        return p.trechoEscolhido();
    }
    }
}

}  // namespace kova
