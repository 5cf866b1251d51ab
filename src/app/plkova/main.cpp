// plkova: the desktop program.
#include "shell/Inicio.h"

int main(int argc, char **argv) { return kova::ExecutaPLKova(argc, argv); }
