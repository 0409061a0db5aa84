// Entry point of lexoria-cli: parses the sub-command and runs it over the core.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::fputs("usage: lexoria-cli COMMAND [ARGS...]\n", stderr);
    return 2;
}
