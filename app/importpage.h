#pragma once

#include "tools/importer.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace app {

// The page "测试" as the dictionary import tools see it: the pasted lines,
// the BF and element boxes, and the lines left after an import.
class ImportPage : public tools::ImportView {
public:
    ImportPage(QPlainTextEdit& lines, QLineEdit& bf, QLineEdit& wuXing, QWidget* boxParent);

    QStringList lines() override;
    QString bfText() override;
    QString wuXingText() override;
    void reportSkipped(const QString& message) override;
    void setLines(const QStringList& lines) override;

private:
    QPlainTextEdit& lines_;
    QLineEdit& bf_;
    QLineEdit& wuXing_;
    QWidget* boxParent_;
};

} // namespace app
