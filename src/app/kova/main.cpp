// kova: the command-line front of the engine.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

int uso()
{
    std::fprintf(stderr,
                 "Uso: kova --versao\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return uso();
    if (args.first() == QLatin1String("--versao")) {
        std::printf("%s\n", KOVA_VERSAO);
        return 0;
    }
    return uso();
}
