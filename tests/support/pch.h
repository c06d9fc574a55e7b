// The precompiled header of the tests (tests/CMakeLists.txt): what nearly
// every test includes, parsed once per build. Only headers that look at no
// macro in which tests differ: qtest.h, which looks at QT_GUI_LIB and
// QT_WIDGETS_LIB, stays out, and each test includes it (<QTest>) itself.
#include <QtTest/qbenchmark.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>
#include <QtTest/qtestdata.h>

#include <QAbstractItemModel>
#include <QByteArray>
#include <QCborValue>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
