// Saves a picture of the main window, as it looks after start-up, to a PNG
// file: for looking at the layout without a desktop.
#include "app/messagebox.h"
#include "app/skin.h"
#include "app/tfname.h"
#include "web/browserpane.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication a(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: windowshot PROGRAM-FOLDER OUT.png [page]\n");
        return 2;
    }
    app::applySkin();
    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    app::TFName w({folder, folder + QStringLiteral("/jiaming")});
    if (argc > 3)
        w.suiPageControl1->setCurrentIndex(QString::fromLocal8Bit(argv[3]).toInt());
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(argv[2]));
    for (const auto& m : app::MessageBox::takeShown())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    return 0;
}
