import QtQuick
import QtQuick.Controls
import Kelvory

// The narrow day or week view: the bar with the shown range, any notices, the banner of what
// runs now, the grid in a rounded frame and the drawer of undated tasks. Plans the visible tasks
// and the loaded events afresh whenever they or the clock change.
Item {
    id: view

    property bool dayOnly: false
    property int weekStartsOn: 1
    property bool showWeekend: false
    // A fixed moment to draw against instead of the running clock.
    property var clock: null
    // Notices shown above the grid.
    default property alias notices: noticeColumn.data

    signal open(var todo)

    readonly property appPalette palette: PaletteContext.palette
    readonly property alias viewState: weekState

    Shortcut {
        sequence: "T"
        enabled: view.visible
        onActivated: weekState.goToday()
    }

    WeekViewState {
        id: weekState
        source: KelvoryApp.todos
        dayOnly: view.dayOnly
        weekStartsOn: view.weekStartsOn
        showWeekend: view.showWeekend
        // Hidden (in the tray) nothing is redrawn, so the clock is not followed either.
        ticking: view.clock === null && view.Window.visibility !== Window.Hidden
        now: view.clock === null ? new Date() : view.clock
        held: grid.busy
        onRefused: message => refusal.show(message)
    }

    Column {
        id: top
        width: parent.width

        WeekBar {
            width: parent.width
            plan: weekState.plan
            dayOnly: view.dayOnly
            isCurrent: weekState.isCurrent
            onPrevious: weekState.step(-1)
            onNext: weekState.step(1)
            onToday: weekState.goToday()
            onImmersive: immersiveComponent.createObject(view, { "dayOnly": view.dayOnly, "clock": view.clock }).open()
        }

        Column {
            id: noticeColumn
            width: parent.width
            bottomPadding: childrenRect.height > 0 ? 8 : 0
            spacing: 8
        }

        Item {
            width: parent.width
            height: weekState.hasRunning ? banner.height + 8 : 0
            visible: weekState.hasRunning

            NowBanner {
                id: banner
                objectName: "nowBanner"
                x: 12
                width: parent.width - 24
                placed: weekState.running
                more: weekState.moreRunning
                now: weekState.now
                onTapped: view.open(placed.todo)
            }
        }
    }

    Rectangle {
        id: frame
        anchors.top: top.bottom
        anchors.bottom: drawer.top
        x: 12
        width: parent.width - 24
        radius: 14
        color: view.palette.surface
        border.color: view.palette.border

        WeekGrid {
            id: grid
            objectName: "weekGrid"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            plan: weekState.plan
            now: weekState.now
            onOpen: todo => view.open(todo)
            onReschedule: (todo, deadline, minutes) => weekState.reschedule(todo, deadline, minutes)
        }
    }

    UndatedDrawer {
        id: drawer
        objectName: "undatedDrawer"
        anchors.bottom: parent.bottom
        width: parent.width
        todos: weekState.plan.undated
        listLimit: (view.Window.height > 0 ? view.Window.height : view.height) * 0.34
        carrier: grid.carrier
        onOpenTask: todo => view.open(todo)
    }

    Component {
        id: immersiveComponent
        ImmersiveScreen {
            onClosed: destroy()
        }
    }

    BriefMessage {
        id: refusal
        parent: Overlay.overlay
    }
}
