/* selar: the check value of a transmission receipt line.
 * A CRC-32 (the zlib polynomial) continued from a fixed start value that this
 * library and the transmission program share, so that a receipt written by one
 * is accepted by the other. The system loads the library by name at each use. */
#ifndef SELAR_H
#define SELAR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Start value of the receipt check (the same in every program that writes or reads receipts). */
#define SELAR_VALOR_INICIAL 0x4B4F5641u

/* Name of the exported function, for run-time lookup. */
#define SELAR_FUNCAO "Crc32"

/* Check value of the first `tamanho` characters of `texto` continued from *inicial. */
typedef uint32_t (*SelarCrc32)(const char *texto, int32_t tamanho, const uint32_t *inicial);
uint32_t Crc32(const char *texto, int32_t tamanho, const uint32_t *inicial);

#ifdef __cplusplus
}
#endif

#endif
