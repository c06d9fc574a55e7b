/*
 * Gives a Fit's Chinese answer: 是 or 否, followed by a non-empty note in full-width parentheses, or
 * 未选生辰 alone, which drops the note.
 */
#include "report.h"

namespace report {

QString fitText(Fit fit, const QString& note)
{
    QString text;
    switch (fit) {
    case Fit::Yes:
        text = QStringLiteral("是");
        break;
    case Fit::No:
        text = QStringLiteral("否");
        break;
    case Fit::NotChosen:
        return QStringLiteral("未选生辰");
    }
    if (!note.isEmpty())
        text += QStringLiteral("（%1）").arg(note);
    return text;
}

} // namespace report
