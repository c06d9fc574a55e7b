#pragma once

#include "analysis/elements.h"
#include "barswidget.h"

#include <QString>
#include <array>

namespace app {

// Five bars, one for each element (金 木 水 火 土), each with a text after
// it ("2（含藏干 3）"). Its caption and texts are its accessible name.
class ElementBars : public BarsWidget {
    Q_OBJECT
public:
    explicit ElementBars(const QString& caption, QWidget* parent = nullptr);

    void setBars(const std::array<int, analysis::elementCount>& values,
                 const std::array<QString, analysis::elementCount>& texts);
    void clear();
    QString caption() const { return caption_; }
    // "五行个数：金 2、木 2、水 0、火 1、土 3"; the caption alone when empty.
    QString text() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;   // narrower: the bars shorten

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    std::array<int, analysis::elementCount> values_{};
    std::array<QString, analysis::elementCount> texts_;
};

} // namespace app
