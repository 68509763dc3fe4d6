// Opening the task editor on a task with 10 reminders and 10 files, on the platform the
// benchmarks run on (offscreen): from the call that opens it to the first frame that shows it,
// against one frame interval at 60 Hz (16.7 ms) and against an empty sheet of the same size
// (the floor: making a popup and drawing a full window). The main screen keeps an editor made
// ahead (PreparedObject); the editor made on opening is the cost when none is ready yet.

#include "bench_window.h"
#include "models/json_document.h"
#include "models/record_read.h"
#include "models/todo.h"

#include <QDeadlineTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

// A task with every field, 10 reminders and 10 files.
Todo fullTask(int rows)
{
    QStringList reminders;
    QStringList files;
    for (int i = 0; i < rows; ++i) {
        reminders.append(QStringLiteral(R"({"id":%1,"remind_at":"2025-03-%2T08:00:00Z"})").arg(i + 1).arg(i + 10));
        files.append(QStringLiteral(R"({"id":%1,"name":"file-%1.pdf","size_bytes":2048,"size_label":"2 KB",)"
                                    R"("content_type":"application/pdf","url":"/f/%1"})")
                         .arg(i + 1));
    }
    const QString json
        = QStringLiteral(R"([{"id":1,"title":"Prepare the board meeting","notes":"Slides and minutes",)"
                         R"("priority":3,"due_date":"2025-03-20","due_time":"09:30","estimated_minutes":90,)"
                         R"("access":"owner","reminders":[%1],"attachments":[%2]}])")
              .arg(reminders.join(u','), files.join(u','));
    return json::readList<Todo>(json::answerRoot(JsonDocument::parse(json.toUtf8()))).first();
}

// The editor and the empty sheet, opened by the window's functions.
BenchWindow *theWindow = nullptr;

// Runs the event loop until the editor made ahead is ready; false after 5 s.
bool editorPrepared()
{
    QObject *prepared = theWindow->window()->findChild<QObject *>(QStringLiteral("preparedEditor"));
    const QDeadlineTimer deadline(5000);
    while (!prepared->property("ready").toBool()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Times each call of `open` to the first frame after it, closing the sheet between calls. With
// `prepared`, each opening waits (untimed) for the editor made ahead, as a person's pauses allow.
void measureOpening(benchmark::State &state, const std::function<void()> &open, bool prepared = false)
{
    BenchWindow &w = *theWindow;
    for (auto _ : state) {
        if (prepared && !editorPrepared()) {
            state.SkipWithError("the editor made ahead was not ready after 5 s");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        open();
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(w.lastFrameAt() - start).count());
        QMetaObject::invokeMethod(w.window(), "closeEditor");
        w.nextFrame();
    }
}

void BM_EditorFirstFrameWith10RemindersAnd10Files(benchmark::State &state)
{
    const QVariant task = QVariant::fromValue(fullTask(int(state.range(0))));
    measureOpening(
        state, [&task] { QMetaObject::invokeMethod(theWindow->window(), "openPrepared", Q_ARG(QVariant, task)); },
        true);
    state.counters["frame_interval_ms"] = 1000.0 / 60.0;
}

void BM_EditorMadeOnOpeningFirstFrame(benchmark::State &state)
{
    const QVariant task = QVariant::fromValue(fullTask(int(state.range(0))));
    measureOpening(state, [&task] { QMetaObject::invokeMethod(theWindow->window(), "openOn", Q_ARG(QVariant, task)); });
}

void BM_EmptySheetFirstFrame(benchmark::State &state)
{
    measureOpening(state, [] { QMetaObject::invokeMethod(theWindow->window(), "openEmpty"); });
}

BENCHMARK(BM_EmptySheetFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_EditorFirstFrameWith10RemindersAnd10Files)
    ->Arg(0)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_EditorMadeOnOpeningFirstFrame)
    ->Arg(0)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    BenchApplication application(argc, argv);
    BenchWindow window(R"(
            import QtQuick
            import QtQuick.Controls
            import Kelvory
            ApplicationWindow {
                width: 1280
                height: 800
                visible: true
                property var editor: null
                function openOn(todo) {
                    editor = editorComponent.createObject(contentItem, { "todo": todo })
                    editor.open()
                }
                function openPrepared(todo) {
                    editor = preparedEditor.take({ "todo": todo })
                    editor.open()
                }
                PreparedObject {
                    id: preparedEditor
                    objectName: "preparedEditor"
                    component: editorComponent
                    owner: contentItem
                    Component.onCompleted: prepare()
                }
                function openEmpty() {
                    editor = emptyComponent.createObject(contentItem)
                    editor.open()
                }
                Component {
                    id: emptyComponent
                    SheetPopup {
                        cardHeight: 700
                        enter: null
                        Rectangle {
                            anchors.fill: parent
                            color: PaletteContext.palette.surface
                        }
                    }
                }
                function closeEditor() {
                    editor.destroy()
                    editor = null
                }
                Component {
                    id: editorComponent
                    TodoEditor {
                        enter: null
                    }
                }
            })");
    if (!window.window()) {
        std::fputs("bench_task_editor: the window did not load\n", stderr);
        return 1;
    }
    window.nextFrame();
    theWindow = &window;
    return application.run();
}
