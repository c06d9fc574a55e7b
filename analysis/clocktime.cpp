/*
 * Reads a birth time typed by a parent into a QTime, with a flag for an hour typed alone.
 * parseClockTime normalises the text and rejects 12-hour words. It then tries digits alone, an
 * hour with a separator, and an hour and minutes split by a blank, in that order. A match goes
 * through checked for its range; seconds or anything else end in InputError with examples.
 */
#include "clocktime.h"

#include "error.h"

#include <QRegularExpression>

namespace analysis {

namespace {

const QString examples = QStringLiteral("请按 24 小时制填时和分，例如 08:30、8:30、0830、20:15；"
                                        "不知道出生时间就勾“时辰不详”。");

TypedTime checked(const QString& shown, int hour, int minute, bool hourOnly)
{
    // 24:00 gets its own advice before the general hour check; 24 with minutes, or 25 and above,
    // gets the range message.
    if (hour == 24 && minute == 0)
        throw InputError(QStringLiteral("时间“%1”是夜里 24 点，也就是第二天的 0:00：请填 0:00，并把日期改成第二天。")
                             .arg(shown));
    if (hour > 23)
        throw InputError(QStringLiteral("时间“%1”里的小时 %2 不对：应在 0 到 23 之间。").arg(shown).arg(hour) + examples);
    if (minute > 59)
        throw InputError(QStringLiteral("时间“%1”里的分钟 %2 不对：应在 0 到 59 之间。").arg(shown).arg(minute) + examples);
    return {QTime(hour, minute), hourOnly};
}

} // namespace

TypedTime parseClockTime(const QString& text)
{
    // Full-width digits and colons become plain ones.
    const QString t = text.normalized(QString::NormalizationForm_KC).simplified();
    // Messages quote the text as typed, not the normalised form.
    const QString shown = text.trimmed();
    if (t.isEmpty())
        throw InputError(QStringLiteral("没有填出生时间。") + examples);

    static const QRegularExpression twelveHour(
        QStringLiteral("上午|下午|中午|早上|早晨|凌晨|清晨|傍晚|晚上|夜里|半夜|午夜|[AaPp]\\.?[Mm]"));
    // A 12-hour word anywhere is rejected, even next to an otherwise valid time.
    if (t.contains(twelveHour))
        throw InputError(QStringLiteral("时间“%1”看不懂：请按 24 小时制填写，不用写上午、下午："
                                        "下午 3:20 填 15:20，晚上 11 点填 23:00，凌晨 1 点填 1:00。")
                             .arg(shown));

    // Digits alone: an hour (1 or 2 digits), or hour and minutes (3 or 4).
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (digits.match(t).hasMatch()) {
        // One or two digits are an hour alone. With three or four, the last two are the minutes:
        // "830" gives 8:30, "2015" gives 20:15, and "960" fails on minute 60.
        if (t.size() <= 2)
            return checked(shown, t.toInt(), 0, true);
        return checked(shown, t.chopped(2).toInt(), t.right(2).toInt(), false);
    }

    // An hour, a separator, minutes: "8:30", "8 30", "8点30分", "8点半", "8点整", "8点".
    static const QRegularExpression separated(QStringLiteral(
        "^([0-9]{1,2}) ?(?:[:.hH]|点|时)(?: ?([0-9]{1,2}) ?分?|(半)|(整))?$"));
    const auto m = separated.match(t);
    if (m.hasMatch()) {
        const int hour = m.captured(1).toInt();
        // Capture 3 is 半, capture 2 the minutes and capture 4 整. "8点" gives hourOnly, while "8点整"
        // does not.
        if (!m.captured(3).isEmpty())
            return checked(shown, hour, 30, false);
        if (!m.captured(2).isEmpty())
            return checked(shown, hour, m.captured(2).toInt(), false);
        const bool typedAsColon = t.contains(QRegularExpression(QStringLiteral("[:.hH]$")));
        if (typedAsColon)   // "8:" lacks its minutes
            throw InputError(QStringLiteral("时间“%1”没有分钟。").arg(shown) + examples);
        return checked(shown, hour, 0, m.captured(4).isEmpty());
    }
    // The pattern above needs a separator character, so "8 30" is read here; two minute digits are
    // required.
    static const QRegularExpression blank(QStringLiteral("^([0-9]{1,2}) ([0-9]{2})$"));
    if (const auto b = blank.match(t); b.hasMatch())
        return checked(shown, b.captured(1).toInt(), b.captured(2).toInt(), false);

    // Matched only to give a clearer message; such text would otherwise get the general one.
    static const QRegularExpression withSeconds(QStringLiteral("^[0-9]{1,2}[:.][0-9]{1,2}[:.][0-9]{1,2}$"));
    if (withSeconds.match(t).hasMatch())
        throw InputError(QStringLiteral("时间“%1”带了秒：只要填时和分，例如 08:30。").arg(shown));
    throw InputError(QStringLiteral("时间“%1”看不懂。").arg(shown) + examples);
}

} // namespace analysis
