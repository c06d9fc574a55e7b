#include "pinyin.h"

namespace dict::pinyin {

namespace {
constexpr char16_t kMacron = 0x0304;   // first tone
constexpr char16_t kAcute = 0x0301;    // second tone
constexpr char16_t kCaron = 0x030C;    // third tone
constexpr char16_t kGrave = 0x0300;    // fourth tone
constexpr char16_t kDiaeresis = 0x0308;  // ü
constexpr char16_t kCircumflex = 0x0302; // ê
} // namespace

int tone(const QString& syllable)
{
    const QString d = syllable.normalized(QString::NormalizationForm_D);
    for (const QChar c : d) {
        switch (c.unicode()) {
        case kMacron: return 1;
        case kAcute: return 2;
        case kCaron: return 3;
        case kGrave: return 4;
        default: break;
        }
    }
    return 0;
}

QString plain(const QString& syllable)
{
    const QString d = syllable.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    out.reserve(d.size());
    for (const QChar c : d) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') {
            out += c;
        } else if (u == kDiaeresis) {
            if (!out.endsWith(QLatin1Char('u')))
                return {};
            out.back() = QLatin1Char('v');
        } else if (u == kMacron || u == kAcute || u == kCaron || u == kGrave || u == kCircumflex) {
            // tone marks, and the hat of ê, which plain pinyin writes e
        } else {
            return {};
        }
    }
    return out;
}

QString initial(const QString& s)
{
    if (s.startsWith(QLatin1String("zh")) || s.startsWith(QLatin1String("ch"))
        || s.startsWith(QLatin1String("sh")))
        return s.left(2);
    // A syllable that is a nasal alone (m, n, ng) has no initial.
    if (s == QLatin1String("m") || s == QLatin1String("n") || s == QLatin1String("ng"))
        return {};
    if (!s.isEmpty() && QLatin1String("bpmfdtnlgkhjqxrzcsyw").contains(s.at(0)))
        return s.left(1);
    return {};
}

} // namespace dict::pinyin
