#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace analysis {

// The five elements, in the order of the window's boxes 去金 去木 去水 去火 去土.
enum class Element { Metal, Wood, Water, Fire, Earth };
constexpr int elementCount = 5;
constexpr std::array<Element, elementCount> allElements{Element::Metal, Element::Wood, Element::Water,
                                                        Element::Fire, Element::Earth};

QChar elementChar(Element e);                       // 金 木 水 火 土
std::optional<Element> elementOf(QChar c);          // the element a character 金 … 土 names

// The element of a heavenly stem (甲 … 癸) and the main element of an
// earthly branch (子 … 亥); nothing for any other character.
std::optional<Element> stemElement(QChar stem);
std::optional<Element> branchElement(QChar branch);
// The stems hidden in a branch, main one first (子: 癸; 丑: 己 癸 辛; ...).
QString hiddenStems(QChar branch);
// The place of an earthly branch from 子 (0) to 亥 (11); -1 for any other
// character.
int branchIndex(QChar branch);

// A set of elements, a plain value.
class ElementSet {
public:
    constexpr ElementSet() = default;
    static ElementSet all();
    // The elements named in a text ("水木", "金、火"); other characters are
    // ignored.
    static ElementSet fromText(const QString& text);

    bool contains(Element e) const { return bits_ & bit(e); }
    void insert(Element e) { bits_ |= bit(e); }
    void remove(Element e) { bits_ &= ~bit(e); }
    bool isEmpty() const { return bits_ == 0; }
    int size() const;
    // The elements in box order, joined by "、" ("金、水"); empty when none.
    QString text() const;

    ElementSet operator&(ElementSet o) const { return ElementSet(bits_ & o.bits_); }
    ElementSet operator|(ElementSet o) const { return ElementSet(bits_ | o.bits_); }
    ElementSet complement() const { return ElementSet(~bits_ & all().bits_); }
    bool operator==(ElementSet o) const { return bits_ == o.bits_; }
    bool operator!=(ElementSet o) const { return bits_ != o.bits_; }

private:
    constexpr explicit ElementSet(std::uint8_t bits) : bits_(bits) {}
    static constexpr std::uint8_t bit(Element e) { return std::uint8_t(1u << int(e)); }
    std::uint8_t bits_ = 0;
};

// What 生辰分字 hands to a run: the elements a name should bring (喜用),
// those it should not (忌; never one of the preferred), and whether the run
// keeps only characters of the preferred elements (strict: the boxes 去X of
// every other element) instead of ranking by them.
struct ElementPreference {
    ElementSet preferred;
    ElementSet avoided;
    bool strict = false;

    bool isEmpty() const { return preferred.isEmpty() && avoided.isEmpty(); }
    // "喜 水、木；忌 金、火" (strict: "只留 水、木")
    QString text() const;
    bool operator==(const ElementPreference& o) const
    {
        return preferred == o.preferred && avoided == o.avoided && strict == o.strict;
    }
    bool operator!=(const ElementPreference& o) const { return !(*this == o); }
};

// Whether a name brings the elements chosen for the child. `nameElements`
// is the name's element characters as the details show them ("水木": one
// per character of the given name).
struct NameFit {
    ElementSet brought;   // chosen elements the name has
    ElementSet lacking;   // chosen elements it has not
};
NameFit nameFit(const QString& nameElements, ElementSet chosen);
// The same in words for the user, e.g. "名字带水；还缺火。"
QString describeNameFit(const QString& nameElements, ElementSet chosen);

} // namespace analysis
