import QtQuick
import QtQuick.Controls
import Kelvory

// The undated tasks under the narrow grid: a header that opens and closes the list. Takes only an
// 8-pixel gap when every task has a date.
Item {
    id: drawer

    property var todos: []
    property bool open: false
    // The list is at most this tall.
    property real listLimit: 300
    // Picks up cards to carry them onto the grid's hours.
    property var carrier: null

    signal openTask(var todo)

    readonly property appPalette palette: PaletteContext.palette

    implicitHeight: todos.length === 0 ? 8 : card.height + 16

    Rectangle {
        id: card
        visible: drawer.todos.length > 0
        x: 12
        y: 8
        width: parent.width - 24
        height: header.height + (drawer.open ? list.height + 8 : 0)
        radius: 14
        color: drawer.palette.surface
        border.color: drawer.palette.border
        clip: true

        AbstractButton {
            id: header
            objectName: "undatedHeader"
            width: parent.width
            height: 44
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Undated, " + drawer.todos.length + (drawer.open ? " tasks, shown" : " tasks, hidden")
            Accessible.onPressAction: header.clicked()
            Keys.onReturnPressed: header.clicked()
            Keys.onEnterPressed: header.clicked()
            onClicked: drawer.open = !drawer.open

            background: Rectangle {
                radius: 14
                color: "transparent"
                border.width: header.visualFocus ? 2 : 0
                border.color: drawer.palette.accent
            }
            contentItem: Item {
                Text {
                    id: label
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: "UNDATED"
                    color: drawer.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 0.8
                }
                Text {
                    id: count
                    objectName: "undatedCount"
                    anchors.left: label.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: drawer.todos.length
                    color: drawer.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
                Icon {
                    anchors.left: count.right
                    anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    name: drawer.open ? "expandMore" : "expandLess"
                    size: 20
                    color: drawer.palette.muted
                }
            }
        }

        ListView {
            id: list
            objectName: "undatedList"
            anchors.top: header.bottom
            x: 10
            width: parent.width - 20
            height: Math.min(contentHeight, drawer.listLimit)
            visible: drawer.open
            spacing: 6
            clip: true
            model: drawer.open ? drawer.todos : []
            delegate: UndatedCard {
                required property var modelData
                width: ListView.view.width
                task: modelData
                carrier: drawer.carrier
                onClicked: drawer.openTask(modelData)
            }
        }
    }
}
