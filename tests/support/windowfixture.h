#pragma once

// The real main window in a temporary program folder, with message boxes
// recorded instead of shown and browser panes that only record where they
// were sent. Link the test with appwindow.
#include "app/messagebox.h"
#include "app/tfname.h"
#include "list/plainmemo.h"
#include "support/fixtures.h"
#include "web/browserpane.h"

#include <memory>

namespace fixtures {

struct WindowFixture {
    ProgramFolder folder;
    std::unique_ptr<app::TFName> window;

    explicit WindowFixture(bool withDataFile = true, const QList<Char>& chars = smallDictionary())
        : folder(withDataFile, chars)
    {
        app::MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        window = std::make_unique<app::TFName>(app::AppPaths{folder.path(), folder.programFile()});
    }
    app::TFName* operator->() const { return window.get(); }
};

} // namespace fixtures
