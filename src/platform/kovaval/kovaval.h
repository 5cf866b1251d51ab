#pragma once
/* kovaval: hash of a declaration file.
 *
 * hashFileGenerate reads the file named by `caminho` (a zero-terminated path in
 * the system's file-name encoding) and writes into `resultado` (at least 34
 * bytes) a zero-terminated text of 32 upper-case hexadecimal characters. The
 * 32-byte hash slot of the file (the 32 bytes before its final two bytes) is
 * left out of the computation, so the text is the same whether the slot holds
 * spaces or a hash; every other byte counts. A file that cannot be read gives
 * an empty text. */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KOVAVAL_CONSTRUINDO)
#define KOVAVAL_API __attribute__((visibility("default")))
#else
#define KOVAVAL_API
#endif

KOVAVAL_API void hashFileGenerate(const char *caminho, char *resultado);

#ifdef __cplusplus
}
#endif
