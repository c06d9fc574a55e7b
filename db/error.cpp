/*
 * Turns a failure reported by the SQLite engine into a db::Error that the window can act on
 * without reading its text. errorCodeOf sorts an extended result code, and for a plain error the
 * engine's text, into an ErrorCode. engineError uses that code to pick a message that names the
 * file in native separators. For a damaged or foreign file it adds advice from adviceFor, which
 * depends on where a replacement file comes from. The Error keeps the code and the engine's words,
 * and its what() carries the message followed by those words.
 */
#include "error.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

// When engineText is empty, what() is the message alone; otherwise the engine's words follow on a
// new line, for example "…\n（详细信息：disk I/O error）".
Error::Error(ErrorCode code, const QString& message, const QString& engineText)
    : std::runtime_error(
          (engineText.isEmpty() ? message : message + QStringLiteral("\n（详细信息：%1）").arg(engineText)).toStdString()),
      code_(code),
      engineText_(engineText)
{
}

// Kinds that concern the file or the disk give true; Other, Statement and Interrupted give false,
// as does any value outside the listed ones.
bool Error::isAboutTheFile() const
{
    switch (code_) {
    case ErrorCode::MissingFile:
    case ErrorCode::NotADatabase:
    case ErrorCode::MissingTable:
    case ErrorCode::Busy:
    case ErrorCode::ReadOnly:
    case ErrorCode::Full:
    case ErrorCode::Damaged:
    case ErrorCode::Io:
    case ErrorCode::Moved:
    case ErrorCode::Newer:
        return true;
    case ErrorCode::Other:
    case ErrorCode::Statement:
    case ErrorCode::Interrupted:
        return false;
    }
    return false;
}

ErrorCode errorCodeOf(int extendedCode, const QString& engineText)
{
    // Checked before masking: this extended code's low byte is SQLITE_READONLY, so the switch
    // below would report it as ReadOnly.
    if (extendedCode == SQLITE_READONLY_DBMOVED)
        return ErrorCode::Moved;
    // An extended code carries its primary code in the low byte, so SQLITE_IOERR_WRITE, for
    // instance, falls under SQLITE_IOERR and becomes Io.
    switch (extendedCode & 0xFF) {
    case SQLITE_FULL:
        return ErrorCode::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErrorCode::ReadOnly;
    // Opening the journal beside the file fails in a folder that cannot be
    // written: the engine then says "unable to open database file".
    case SQLITE_CANTOPEN:
        return ErrorCode::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorCode::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ErrorCode::Damaged;
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
        return ErrorCode::Io;
    case SQLITE_INTERRUPT:
        return ErrorCode::Interrupted;
    case SQLITE_ERROR:
        // Our statements are tested against the program's own layout: a
        // table or column they name that the file lacks means that the file
        // is not ours, or was damaged.
        if (engineText.startsWith(QLatin1String("no such table")) || engineText.startsWith(QLatin1String("no such column"))
            || (engineText.startsWith(QLatin1String("table "))
                && (engineText.contains(QLatin1String(" columns but ")) || engineText.contains(QLatin1String(" has no column named ")))))
            return ErrorCode::MissingTable;
        // Any other plain error, such as a syntax error, is counted as a fault of the statement.
        return ErrorCode::Statement;
    // Every code not listed, such as a constraint failure, is treated as a statement fault too.
    default:
        return ErrorCode::Statement;
    }
}

// Only the choice of replacement changes the advice: restore the bundled data.mdb beside the
// program, or move the file aside so the next start builds a new one.
QString adviceFor(FileProblem problem, Replacement replacement)
{
    const bool beside = replacement == Replacement::BesideProgram;
    switch (problem) {
    case FileProblem::Unusable:
        return beside ? QStringLiteral("请关闭本程序，换上一份完好的 data.mdb（本程序附带的那份）。")
                      : QStringLiteral("请关闭本程序，把这个文件改名或移到别处，再打开本程序：程序会从随程序安装的字典"
                                       "新建一个数据库（原来的姓氏和导入的字典行不会带过来）。");
    case FileProblem::Newer:
        return beside ? QStringLiteral("请使用新版的嘉名起名；若要用这一版，请换上这一版附带的 data.mdb"
                                       "（原来的姓氏和导入的字典行不会带过来）。")
                      : QStringLiteral("请安装新版的嘉名起名；若要用这一版，请先把这个文件移到别处，"
                                       "程序下次启动时会新建一个数据库（原来的姓氏和导入的字典行不会带过来）。");
    case FileProblem::Missing:
        return beside ? QStringLiteral("请把本程序附带的 data.mdb 放回程序所在的文件夹后再打开本程序。")
                      : QStringLiteral("请关闭本程序后重新打开：程序会从随程序安装的字典新建一个数据库。");
    }
    return QString();
}

Error engineError(int extendedCode, const QString& engineText, const QString& file, Replacement replacement)
{
    const QString path = QDir::toNativeSeparators(file);
    const ErrorCode code = errorCodeOf(extendedCode, engineText);
    QString m;
    switch (code) {
    case ErrorCode::Full:
        m = QStringLiteral("磁盘已满，数据库文件“%1”写不进去，这次的修改没有保存。请删除一些不需要的文件，腾出磁盘空间后再试。")
                .arg(path);
        break;
    case ErrorCode::ReadOnly:
        // Told apart from a plain read-only file because the cause is the folder: the message
        // names that folder, taken from the file's absolute path.
        if ((extendedCode & 0xFF) == SQLITE_CANTOPEN)
            m = QStringLiteral("数据库文件“%1”写不进去：写入时要在它所在的文件夹“%2”里建一个临时的日志文件，"
                               "但建不了，这个文件夹可能是只读的。请让这个文件夹可写（或把程序放到可写的文件夹里）后再试。")
                    .arg(path, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
        else
            m = QStringLiteral("数据库文件“%1”是只读的，写不进去。请让这个文件（和它所在的文件夹）可写后再试。").arg(path);
        break;
    case ErrorCode::Busy:
        m = QStringLiteral("数据库文件“%1”正被另一个程序使用（例如同时打开的另一个本程序），暂时不能读写。"
                           "请等那个程序做完或把它关掉后再试。")
                .arg(path);
        break;
    case ErrorCode::Damaged:
        m = QStringLiteral("数据库文件“%1”已损坏，读不出来。为免损坏更多，本程序不再往里写。").arg(path)
            + adviceFor(FileProblem::Unusable, replacement);
        break;
    case ErrorCode::Io:
        m = QStringLiteral("读写数据库文件“%1”时磁盘出错，这次的操作没有完成。请检查磁盘（或文件所在的设备）是否正常后再试。")
                .arg(path);
        break;
    case ErrorCode::Moved:
        m = QStringLiteral("数据库文件“%1”在本程序使用期间被移走或换掉了（例如另一个本程序关闭时压缩了它）。"
                           "为免写坏，本程序不再往里写。请关闭本程序后重新打开。")
                .arg(path);
        break;
    case ErrorCode::MissingTable: {
        // Takes the text after the first colon, so "no such table: Surname" gives "Surname".
        const QString name = engineText.section(QLatin1Char(':'), 1).trimmed();
        if (engineText.startsWith(QLatin1String("no such table")))
            m = QStringLiteral("数据库文件“%1”里缺少表 %2：它不是本程序的数据库，或者不完整。").arg(path, name);
        else if (engineText.startsWith(QLatin1String("no such column")))
            m = QStringLiteral("数据库文件“%1”里的表缺少列 %2：它不是本程序的数据库，或者已损坏。").arg(path, name);
        else if (engineText.contains(QLatin1String(" has no column named ")))
            m = QStringLiteral("数据库文件“%1”里的表缺少列 %2：它不是本程序的数据库，或者已损坏。")
                    .arg(path, engineText.section(QLatin1String(" has no column named "), 1).trimmed());
        else
            m = QStringLiteral("数据库文件“%1”里的表和本程序要的列数不一样：它不是本程序的数据库，或者已损坏。").arg(path);
        m += adviceFor(FileProblem::Unusable, replacement);
        break;
    }
    case ErrorCode::Interrupted:
        m = QStringLiteral("对数据库文件“%1”的操作被中断了，没有完成。").arg(path);
        break;
    // Of the kinds errorCodeOf can return, only Statement is left to reach this branch.
    default:
        m = QStringLiteral("数据库文件“%1”执行一条语句时出错。这是本程序的问题，请把这条消息告诉我们。").arg(path);
        break;
    }
    // The engine's text is passed on so that the constructor appends it to the message.
    return Error(code, m, engineText);
}

} // namespace db
