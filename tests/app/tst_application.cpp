// The net under every handler: an exception that escapes an event handler
// reaches the default error handler instead of ending the program.
#include "app/application.h"
#include "app/messagebox.h"
#include "db/database.h"
#include "support/testmain.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

using app::MessageBox;

namespace {
// A widget whose handler of one event type lets an error escape.
class Throwing : public QWidget {
public:
    static QEvent::Type type() { return QEvent::Type(QEvent::User + 1); }
    int handled = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != type())
            return QWidget::event(e);
        ++handled;
        throw db::Error(QStringLiteral("数据库文件“data.mdb”正被其他程序占用。"));
    }
};
}

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }

    void escapedErrorIsShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<int>("events");
        QTest::newRow("one") << 1;
        QTest::newRow("three, three boxes") << 3;
    }
    void escapedErrorIsShownAndTheProgramGoesOn()
    {
        QFETCH(int, events);
        Throwing w;
        for (int i = 0; i < events; ++i)
            QCoreApplication::postEvent(&w, new QEvent(Throwing::type()));
        QCoreApplication::sendPostedEvents(&w);
        QCOMPARE(w.handled, events);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), events);
        for (const auto& s : shown) {
            QCOMPARE(s.kind, MessageBox::Kind::Critical);
            QCOMPARE(s.text, QStringLiteral("数据库文件“data.mdb”正被其他程序占用。"));
        }
        // A timer's slot that throws goes the same way.
        bool after = false;
        QTimer::singleShot(0, this, [] { throw std::runtime_error("timer"); });
        QTimer::singleShot(0, this, [&] { after = true; });
        QTRY_VERIFY(after);
        QCOMPARE(MessageBox::takeShown().size(), 1);
    }
};

int runApplicationTest(int argc, char* argv[])
{
    app::Application application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

JIAMING_TEST_CUSTOM_MAIN(runApplicationTest)

#include "tst_application.moc"
