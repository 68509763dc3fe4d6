import QtQuick
import QtQuick.Controls
import Kelvory

// The wide layout's day or week: its bar over the grid with the undated column, in a rounded
// card.
Item {
    id: wideGrid

    property bool dayOnly: false
    property int weekStartsOn: 1
    property bool showWeekend: false
    // A fixed moment to draw against instead of the running clock.
    property var clock: null

    signal open(var todo)

    readonly property appPalette palette: PaletteContext.palette
    readonly property alias viewState: weekState

    Shortcut {
        sequence: "T"
        enabled: wideGrid.visible
        onActivated: weekState.goToday()
    }

    WeekViewState {
        id: weekState
        source: KelvoryApp.todos
        dayOnly: wideGrid.dayOnly
        weekStartsOn: wideGrid.weekStartsOn
        showWeekend: wideGrid.showWeekend
        // Hidden (in the tray) nothing is redrawn, so the clock is not followed either.
        ticking: wideGrid.clock === null && wideGrid.Window.visibility !== Window.Hidden
        now: wideGrid.clock === null ? new Date() : wideGrid.clock
        held: grid.busy
        onRefused: message => refusal.show(message)
    }

    GridBar {
        id: bar
        width: parent.width
        plan: weekState.plan
        dayOnly: wideGrid.dayOnly
        isCurrent: weekState.isCurrent
        onPrevious: weekState.step(-1)
        onNext: weekState.step(1)
        onToday: weekState.goToday()
        onImmersive: immersiveComponent.createObject(wideGrid, { "dayOnly": wideGrid.dayOnly, "clock": wideGrid.clock }).open()
    }

    Rectangle {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        x: 16
        width: parent.width - 32
        radius: 14
        color: wideGrid.palette.surface
        border.color: wideGrid.palette.border

        WeekGrid {
            id: grid
            objectName: "weekGrid"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            plan: weekState.plan
            now: weekState.now
            showUndated: true
            onOpen: todo => wideGrid.open(todo)
            onReschedule: (todo, deadline, minutes) => weekState.reschedule(todo, deadline, minutes)
        }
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
