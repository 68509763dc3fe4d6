import QtQuick
import Kelvory

// One task or calendar event in an hour grid: tinted by its colour, outlined in the alert colour
// while it runs or is late, a stripe along its left edge, its times and its title. A tap or Enter
// opens a task; an event only shows and reads itself. The grid or timeline that holds it reads its
// keys (keyIntent) in one place rather than each block. A plain item rather than a control: a
// grid may hold thousands, and a control would not report the role set here.
Item {
    id: block

    required property placedTask placed
    property date now
    property bool showTimes: true
    property int maxLines: 3
    // The times shown: the window's, or where the block is being moved to.
    property string times: TimelineFacts.timesText(placed.window)

    // A task block was tapped or pressed from the keyboard.
    signal tapped

    // What a key on this block asks for: { press } for Enter or Space; for the arrows alone,
    // { step } -1 or +1, the previous or next block in time order; with Alt, { steps, days }, a
    // move by snap steps later (negative: earlier) and days on; with Alt and Shift and Up or Down,
    // { stretch } snap steps on the end. Null for any other key, and for a move of an event.
    function keyIntent(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
            return { "press": true }
        const steps = event.key === Qt.Key_Up ? -1 : event.key === Qt.Key_Down ? 1 : 0
        const days = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1 : 0
        if (steps === 0 && days === 0)
            return null
        if (!(event.modifiers & Qt.AltModifier))
            return { "step": steps + days < 0 ? -1 : 1 }
        if (placed.isEvent)
            return {}
        if (event.modifiers & Qt.ShiftModifier)
            return days === 0 ? { "stretch": steps } : {}
        return { "steps": steps, "days": days }
    }

    function press() {
        if (!placed.isEvent)
            tapped()
    }

    readonly property appPalette palette: PaletteContext.palette
    readonly property color ink: TimelineFacts.colour(placed)
    readonly property bool running: TimelineFacts.isRunning(placed, now)
    readonly property bool late: TimelineFacts.isLate(placed, now)
    readonly property bool completed: TimelineFacts.isCompleted(placed)
    readonly property color alert: "#f43f5e"
    // Narrower than this, no letter of the title would show.
    readonly property bool roomForText: width >= 16

    activeFocusOnTab: true
    Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
    Accessible.name: TimelineFacts.spoken(placed, now)
    Accessible.focusable: true
    Accessible.onPressAction: block.press()

    MouseArea {
        anchors.fill: parent
        onClicked: block.press()
    }

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Qt.tint(block.palette.surface, Qt.rgba(block.ink.r, block.ink.g, block.ink.b,
                                                      block.placed.isEvent ? 0.1 : block.running ? 0.3 : 0.16))
        border.width: block.activeFocus ? 2 : block.running || block.late ? 1.5 : 1
        border.color: block.activeFocus ? block.palette.accent
                      : block.running || block.late ? block.alert
                      : Qt.rgba(block.ink.r, block.ink.g, block.ink.b, 0.4)
    }

    // The stripe, inset where the corners round off.
    Rectangle {
        x: 0.5
        y: Math.min(3, block.height / 4)
        width: 3
        height: block.height - 2 * y
        radius: 1.5
        color: block.ink
    }

    // The times and the title, made only where a letter of them would show.
    Loader {
        anchors.fill: parent
        active: block.roomForText
        sourceComponent: labels
    }

    Component {
        id: labels

        Item {
            clip: true

            Column {
                x: 7
                y: 3
                width: parent.width - 10
                spacing: 1

                Text {
                    objectName: "blockTimes"
                    width: parent.width
                    visible: block.showTimes
                    text: block.times
                    maximumLineCount: 1
                    elide: Text.ElideNone
                    color: block.late ? block.alert : block.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 10
                }
                Text {
                    objectName: "blockTitle"
                    width: parent.width
                    text: WeekViewText.itemTitle(block.placed)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: block.maxLines
                    elide: Text.ElideRight
                    color: block.completed ? block.palette.faint : block.palette.text
                    font.strikeout: block.completed
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
