#pragma once
// Files handed to the window from outside: named on the command line (the desktop entry's
// %f) or dropped on the window. One local file loads exactly as Load File loads the file its
// dialog chose; anything else gets a short message and changes nothing.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "form/form.h"

namespace ostrelic {

inline constexpr const char* kOneFileText = "Please open one file at a time.";
inline constexpr const char* kFolderText = "A folder cannot be opened; please choose a file.";
inline constexpr const char* kNotLocalText = "Only a file on this computer can be opened.";

// One local path to load, or the reason why nothing is loaded.
struct Handover {
    QString path;     // absolute
    QString refusal;  // empty when path is to be loaded
};
Handover handoverOfUrls(const QList<QUrl>& urls);
Handover handoverOfArguments(const QStringList& arguments);  // without the program name

// Opens a session file (NAME.ostrelic); true when it opened.
using SessionOpener = std::function<bool(const QString& path)>;

// Loads the path as Load File does after its dialog, or opens it with openSession when it
// names a session file, or shows the refusal; true when it loaded. No file handed over at all
// does nothing.
bool openHandover(Form1& form, const Handover& handover, const SessionOpener& openSession = {});

// Takes drops of files anywhere on the window, its text boxes included.
class FileDropFilter : public QObject {
public:
    FileDropFilter(Form1& form, QWidget& window, SessionOpener openSession = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& form_;
    QWidget& window_;
    SessionOpener openSession_;
};

}  // namespace ostrelic
