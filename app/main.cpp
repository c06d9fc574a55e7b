#include "application.h"
#include "messagebox.h"
#include "skin.h"
#include "tfname.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "There is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start the program from a desktop session, or on a virtual display:\n"
                     "    xvfb-run -a -s \"-screen 0 1024x768x24\" %s\n",
                     argv[0]);
        return 1;
    }
    // The embedded browser refuses to start its sandbox as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jiaming"));
    // The desktop matches the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(JIAMING_APP_ID));
    // Every size of the icon that is installed beside the desktop entry.
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& file : icons.entryList(QDir::Files))
        icon.addFile(icons.filePath(file));
    QApplication::setWindowIcon(icon);
    app::applySkin();

    app::TFName window(app::AppPaths::ofRunningProgram());
    window.show();
    return application.exec();
}
