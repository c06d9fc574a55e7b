/*
 * Checks the 一字固定 box before a run. The typed text is trimmed, then refused with a message for the
 * user if it holds more than one character, is not a Han character, or is not in the word table.
 * Only text passing all three checks becomes fixed.character. placeSetting and placeFromSetting
 * turn the place into its stored text and back.
 */
#include "fixedcharacter.h"

#include "db/database.h"
#include "db/schema.h"
#include "text/characters.h"

namespace generate {

namespace {

bool isHan(const QString& character)
{
    // toUcs4 joins a surrogate pair into one code point, so a character outside the BMP counts as
    // one and its script is read correctly.
    const QList<uint> points = character.toUcs4();
    return points.size() == 1 && QChar::script(points.first()) == QChar::Script_Han;
}

} // namespace

FixedCheck checkFixedCharacter(db::Database& db, const QString& typed, FixedPlace place)
{
    FixedCheck out;
    out.fixed.place = place;
    const QString text = text::trimBlanks(typed).trimmed();
    // An empty box returns with no problem and an empty character, so isSet() is false and the run
    // fixes nothing.
    if (text.isEmpty())
        return out;
    const QStringList chars = text::characters(text);
    const QString shown = text::shortened(text, 12);
    if (chars.size() > 1) {
        out.problem = QStringLiteral("“一字固定”只能填一个汉字，现在填的是“%1”（%2 个字）。\n"
                                     "请只留下要固定的那一个字；不想固定就清空这一格。")
                          .arg(shown)
                          .arg(chars.size());
        return out;
    }
    if (!isHan(text)) {
        out.problem = QStringLiteral("“一字固定”要填一个汉字，“%1”不是汉字（字母、数字和符号都不行）。\n"
                                     "不想固定就清空这一格。")
                          .arg(shown);
        return out;
    }
    // The character is bound, never part of the statement's text.
    if (db.scalar(QStringLiteral("select count(*) from %1 where Word=?").arg(db::names::tWord), {text}).toInt() == 0) {
        out.problem = QStringLiteral("字典里没有“%1”这个字，“一字固定”用不了它，名字也就生成不了。\n"
                                     "请换一个字典里有的字；不想固定就清空这一格。")
                          .arg(text);
        return out;
    }
    out.fixed.character = text;
    return out;
}

QString placeSetting(FixedPlace place)
{
    return place == FixedPlace::Second ? QStringLiteral("second") : QStringLiteral("first");
}

FixedPlace placeFromSetting(const QString& stored)
{
    // The comparison is case-sensitive: "Second" reads as the first place.
    return stored.trimmed() == QLatin1String("second") ? FixedPlace::Second : FixedPlace::First;
}

} // namespace generate
