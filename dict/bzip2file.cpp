/*
 * Reads a whole bzip2 file into memory and decompresses it with libbzip2, writing straight into a
 * growing output buffer. Each concatenated stream is decoded in turn by restarting the
 * decompressor where the last one stopped. Stream owns the libbzip2 state, so an Error thrown in
 * the middle of the loop still ends decompression. describe turns a libbzip2 return code into the
 * text of the message.
 */
#include "bzip2file.h"

#include "error.h"

#include <QFile>
#include <bzlib.h>

namespace dict {

namespace {

// Decompression state that always gets released, whichever way we leave.
struct Stream {
    bz_stream s{};
    bool open = false;
    ~Stream()
    {
        if (open)
            BZ2_bzDecompressEnd(&s);
    }
    void start(const QString& path)
    {
        // Called again for each following stream, so it ends the old state first and then zeroes
        // the struct; libbzip2 takes the null allocator fields as its default allocator.
        if (open)
            BZ2_bzDecompressEnd(&s);
        s = bz_stream{};
        open = BZ2_bzDecompressInit(&s, 0, 0) == BZ_OK;
        if (!open)
            throw Error(QStringLiteral("%1: cannot start the bzip2 decompressor").arg(path));
    }
};

QString describe(int rc, bool firstStream)
{
    switch (rc) {
    case BZ_DATA_ERROR_MAGIC:
        // A bad magic number at the start means the file is not bzip2 at all; after a finished
        // stream it means trailing bytes that do not begin another stream.
        return firstStream ? QStringLiteral("is not a bzip2 file")
                           : QStringLiteral("has data after its end that are not bzip2");
    case BZ_DATA_ERROR:
        return QStringLiteral("is damaged (its compressed data fail the check)");
    case BZ_MEM_ERROR:
        return QStringLiteral("cannot be decompressed: out of memory");
    default:
        return QStringLiteral("cannot be decompressed (bzip2 error %1)").arg(rc);
    }
}

} // namespace

QByteArray readBzip2File(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw Error(QStringLiteral("%1 is missing").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray in = file.readAll();
    if (in.isEmpty())
        throw Error(QStringLiteral("%1 is empty").arg(path));

    constexpr qsizetype chunk = 1 << 20;
    QByteArray out;
    qsizetype produced = 0;
    qsizetype consumed = 0;
    bool firstStream = true;
    Stream z;
    z.start(path);
    z.s.next_in = in.data();
    z.s.avail_in = unsigned(in.size());
    for (;;) {
        // Keeps at least one chunk (1 MiB) of free room. With 3.5 MiB produced in a 4 MiB buffer,
        // 0.5 MiB is left, so the buffer grows to 7.5 MiB.
        if (out.size() - produced < chunk)
            out.resize(produced + 4 * chunk);
        z.s.next_out = out.data() + produced;
        z.s.avail_out = unsigned(out.size() - produced);
        const unsigned before = z.s.avail_out;
        const int rc = BZ2_bzDecompress(&z.s);
        // avail_out counts down, so its drop is what this call wrote.
        produced += before - z.s.avail_out;
        if (rc == BZ_STREAM_END) {
            // The input left over after a stream's end marks where the next stream begins; with
            // none left, the file is done.
            consumed = in.size() - z.s.avail_in;
            if (consumed == in.size())
                break;
            // Another stream follows.
            firstStream = false;
            z.start(path);
            z.s.next_in = in.data() + consumed;
            z.s.avail_in = unsigned(in.size() - consumed);
            continue;
        }
        if (rc != BZ_OK)
            throw Error(QStringLiteral("%1 %2").arg(path, describe(rc, firstStream)));
        // BZ_OK with all input used and output room still free means the decompressor wanted more
        // data than the file holds.
        if (z.s.avail_in == 0 && z.s.avail_out != 0)
            throw Error(QStringLiteral("%1 is cut short (the compressed data end early)").arg(path));
    }
    // Drops the unused room left by the last growth.
    out.truncate(produced);
    return out;
}

} // namespace dict
