// The Qt side of the history commands: the file dialogs, and a runner that does the file work on
// a thread of its own while the UI thread's event loop goes on (the window paints, progress
// events reach the page).
#pragma once

#include <QWidget>
#include <functional>

#include "history/history_commands.h"
#include "platform/environment.h"

namespace ferrowyn {

// Set in the environment of a test run, this path answers both dialogs without showing them: the
// tests' own file. It comes only from whoever starts the app, never from the page.
inline constexpr char kHistoryFileForTests[] = "FERROWYN_TEST_HISTORY_FILE";

// Save and open dialogs over the window `parent` gives (it may answer null); JSON files.
HistoryFileChooser qt_history_file_chooser(std::function<QWidget*()> parent,
                                           const EnvironmentLookup& environment);

// Runs the work on a new thread and waits in a nested event loop until it ends; when the app
// quits meanwhile, sets `stopped` and waits for the work to notice.
void run_beside_event_loop(const std::function<void(const std::atomic<bool>& stopped)>& work);

// The user's documents folder, or the home folder when there is none.
std::filesystem::path documents_folder();

}  // namespace ferrowyn
