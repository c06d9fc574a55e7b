#include "save.h"

#include "text/characters.h"
#include "text/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace report {

namespace {
QString shownPath(const QString& path) { return text::shortened(QDir::toNativeSeparators(path), 120); }

QString notSaved(const QString& path)
{
    return QStringLiteral("「%1」没有保存：").arg(text::shortened(QFileInfo(path).fileName(), 60));
}
}

QString folderProblem(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QFileInfo dir(folder);
    const QString where = shownPath(folder);
    if (!dir.exists())
        return notSaved(path) + QStringLiteral("文件夹「%1」不存在。请另选一个文件夹。").arg(where);
    if (!dir.isDir())
        return notSaved(path) + QStringLiteral("「%1」不是文件夹。请另选一个文件夹。").arg(where);
    if (file.isDir())
        return QStringLiteral("「%1」是一个文件夹，不能存为文件。请另起一个文件名。").arg(shownPath(path));
    // access(2) also says no for a read-only file system, where the
    // permission bits would let the owner (or root) write.
    if (!dir.isWritable())
        return notSaved(path)
               + QStringLiteral("文件夹「%1」不能写入（没有写入的权限，或在只读的磁盘上）。"
                                "请另选一个文件夹，或请管理员给您这个文件夹的写入权限。")
                     .arg(where);
    return QString();
}

bool saveWhole(const QString& path, const QByteArray& bytes, QString* message)
{
    QString problem = folderProblem(path);
    if (problem.isEmpty()) {
        QString reason;
        if (text::writeWholeFile(path, bytes, &reason))
            return true;
        const QString where = shownPath(QFileInfo(path).absolutePath());
        // The reason is in the system's words (English under most locales):
        // the message keeps to what it means for the user.
        if (reason.startsWith(QStringLiteral("磁盘空间不足")))
            problem = notSaved(path)
                      + QStringLiteral("文件夹「%1」所在的磁盘已满。文件没有写成，原有的同名文件未被改动。"
                                       "请腾出磁盘空间，或另选一个文件夹。")
                            .arg(where);
        else
            problem = notSaved(path)
                      + QStringLiteral("写入文件夹「%1」时出错。文件没有写成，原有的同名文件未被改动。"
                                       "请检查这个文件夹和磁盘，或另选一个文件夹。")
                            .arg(where);
    }
    if (message)
        *message = problem;
    return false;
}

} // namespace report
