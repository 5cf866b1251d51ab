/*
 * Holds the single process-wide JanelasPermanentes, created on first call.
 */
#include "JanelasPermanentes.h"

namespace kova {

JanelasPermanentes &janelas()
{
    static JanelasPermanentes j;
    return j;
}

}  // namespace kova
