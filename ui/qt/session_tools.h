#pragma once
// Sessions in the window: Save Session, Save Session As… and Open Session… in the chart's
// context menu (also on shortcuts), the session's name in the title bar with a "*" once the
// work changed since it was saved or opened (or another window or program wrote over the file
// since), the question whether to keep that work when the window closes or another session is
// opened over it, and the question before a save replaces a file changed since.
#include <QAction>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "form/form.h"
#include "work/session.h"

namespace ostrelic {

class ChartTools;
class ChartMenu;

class SessionTools : public QObject {
public:
    static constexpr const char* kSaveShortcut = "Ctrl+S";
    static constexpr const char* kSaveAsShortcut = "Ctrl+Shift+S";
    static constexpr const char* kOpenShortcut = "Ctrl+Shift+O";

    SessionTools(Form1& form, ChartMenu& menu, ChartTools& chartTools, QWidget& window);

    // Each shows why when it fails and then changes nothing; true when it succeeded.
    bool saveSession(const QString& path);
    bool openSession(const QString& path);

    // The session the window holds ("" when none) and whether its work changed since, or its
    // file was written over by another window or program (as last looked: at a save, a close
    // and when the window is activated).
    const QString& sessionPath() const { return path_; }
    bool modified() const;

    enum class Keep { Save, Discard, Cancel };
    // Asked before unsaved work of a session is closed or replaced. Tests answer it.
    std::function<Keep(const QString& sessionName)> askToKeep;
    // The open-file dialog for a session, started in folder; empty on Cancel. Tests answer it.
    std::function<QString(const QString& folder)> askOpenPath;
    enum class Replace { Overwrite, SaveAs, Cancel };
    // Asked before a save replaces the session's file when the file changed since this window
    // opened or saved it. Tests answer it.
    std::function<Replace(const QString& sessionName)> askToReplace;
    // Asked for each added measurement a session opened without: the file that takes its place,
    // nullopt to go on without it. Tests answer it.
    std::function<std::optional<std::string>(const MissingMeasurement& missing)> askLocate;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+S: to the session's own file when there is one, else as Save As.
    void saveInPlace();
    bool saveThroughDialog();
    // Writes the session to path, with no question; true when it was written.
    bool writeSession(const QString& path);
    // Whether the session's file holds something else than this window opened or saved.
    bool fileChangedSince() const;
    void lookAtFile();
    void openThroughDialog();
    // Settles unsaved work before it goes: false when the user keeps it (Cancel, or a save
    // that failed).
    bool settleUnsaved();
    void locateMissing(const std::vector<MissingMeasurement>& missing);
    void afterRefresh();
    void showTitle();

    Form1& form_;
    ChartTools& chartTools_;
    QWidget& window_;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QString path_;
    std::optional<std::string> saved_;  // the work as saved or opened, as its session's text
    std::optional<std::string> onDisk_;  // the file's bytes as this window opened or saved them
    bool overwritten_ = false;           // the file changed since, as last looked
};

}  // namespace ostrelic
