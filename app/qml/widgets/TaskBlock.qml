import QtQuick
import QtQuick.Controls
import Kelvory

// One task or calendar event in an hour grid: tinted by its colour, outlined in the alert colour
// while it runs or is late, a stripe along its left edge, its times and its title. A tap opens a
// task; an event only shows itself.
AbstractButton {
    id: block

    required property placedTask placed
    property date now
    property bool showTimes: true
    property int maxLines: 3
    // The times shown: the window's, or where the block is being moved to.
    property string times: TimelineFacts.timesText(placed.window)

    // A task block was tapped or pressed from the keyboard.
    signal tapped
    // An arrow key asks for the previous (-1) or the next (+1) block in time order.
    signal stepFocus(int step)
    // Alt and the arrows: `steps` snap steps later (negative: earlier) and `days` days on.
    signal keyMove(int steps, int days)
    // Alt, Shift and Up or Down: the end `steps` snap steps later (negative: earlier).
    signal keyStretch(int steps)

    // Arrow keys: with Alt they move the block, with Alt and Shift they change its length,
    // alone they move the focus.
    function arrow(event, steps, days) {
        if (event.modifiers & Qt.AltModifier) {
            if (placed.isEvent)
                return
            if (event.modifiers & Qt.ShiftModifier) {
                if (days === 0)
                    keyStretch(steps)
            } else {
                keyMove(steps, days)
            }
        } else {
            stepFocus(steps + days < 0 ? -1 : 1)
        }
    }

    readonly property appPalette palette: PaletteContext.palette
    readonly property color ink: TimelineFacts.colour(placed)
    readonly property bool running: TimelineFacts.isRunning(placed, now)
    readonly property bool late: TimelineFacts.isLate(placed, now)
    readonly property bool completed: TimelineFacts.isCompleted(placed)
    readonly property color alert: "#f43f5e"

    function tint(opacity) {
        return Qt.tint(palette.surface, Qt.rgba(ink.r, ink.g, ink.b, opacity))
    }

    padding: 0
    hoverEnabled: true
    focusPolicy: placed.isEvent ? Qt.NoFocus : Qt.StrongFocus
    Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
    Accessible.name: TimelineFacts.spoken(placed, now)
    Accessible.onPressAction: block.clicked()
    Keys.onReturnPressed: block.clicked()
    Keys.onEnterPressed: block.clicked()
    Keys.onUpPressed: event => block.arrow(event, -1, 0)
    Keys.onLeftPressed: event => block.arrow(event, 0, -1)
    Keys.onDownPressed: event => block.arrow(event, 1, 0)
    Keys.onRightPressed: event => block.arrow(event, 0, 1)
    onClicked: {
        if (!placed.isEvent)
            tapped()
    }

    background: Rectangle {
        radius: 7
        color: block.tint(block.placed.isEvent ? 0.1 : block.running ? 0.3 : 0.16)
        border.width: block.visualFocus ? 2 : block.running || block.late ? 1.5 : 1
        border.color: block.visualFocus ? block.palette.accent
                      : block.running || block.late ? block.alert
                      : Qt.rgba(block.ink.r, block.ink.g, block.ink.b, 0.4)

        // The stripe follows the rounded corners on the left.
        Item {
            width: 3
            height: parent.height
            clip: true

            Rectangle {
                width: 14
                height: parent.height
                radius: 7
                color: block.ink
            }
        }
    }

    contentItem: Item {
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
                clip: true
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
