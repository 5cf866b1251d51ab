/*
 * CRC-32 of the text continued from *inicial, or from 0 when it is null; a null text or a negative
 * length gives 0.
 */
#include "selar.h"

#include <zlib.h>

__attribute__((visibility("default"))) uint32_t Crc32(const char *texto, int32_t tamanho, const uint32_t *inicial)
{
    if (!texto || tamanho < 0) return 0;
    const uLong inicio = inicial ? *inicial : 0;
    return (uint32_t)crc32(inicio, (const Bytef *)texto, (uInt)tamanho);
}
