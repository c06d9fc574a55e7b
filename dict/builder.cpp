#include "db/database.h"
#include "db/schema.h"

#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dictbuild OUTPUT\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString tmp = out + QStringLiteral(".tmp");
    try {
        QFile::remove(tmp);
        db::Database d;
        d.create(tmp);
        db::createSchema(d);
        d.close();
        QFile::remove(out);
        if (!QFile::rename(tmp, out))
            throw db::Error(QStringLiteral("cannot write %1").arg(out));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dictbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
