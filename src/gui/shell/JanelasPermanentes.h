#pragma once
// The windows created once at start-up and kept for the whole run (owned by
// the main window), where the windows that use them find them.

#include "data/ufmTb8Afast.h"
#include "data/ufmTb8CBO.h"
#include "data/ufmTb8Deficiente.h"
#include "data/ufmTb8Munic.h"
#include "data/ufmTb8Raca.h"
#include "data/ufmTb8cnae.h"
#include "ufmInicioRegras.h"

#include <QPointer>

namespace kova {

struct JanelasPermanentes {
    QPointer<TfmInicioRegras> fmInicioRegras;
    QPointer<TfmTb8Cnae> fmTb8Cnae;
    QPointer<TfrmT8Munic> frmT8Munic;
    QPointer<TfmTb8CBO> fmTb8CBO;
    QPointer<TfmTb8Raca> fmTb8Raca;
    QPointer<TfmTb8Afast> fmTb8Afast;
    QPointer<TfmTb8Deficiente> fmTb8Deficiente;
};

JanelasPermanentes &janelas();

}  // namespace kova
