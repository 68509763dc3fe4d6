import QtQuick
import QtQuick.Controls
import Kelvory

// The full-screen timeline's undated tasks, in a sheet from the bottom at most 60 % of the
// screen tall. Tapping a card closes the sheet and opens the task.
BottomSheet {
    id: sheet

    property var todos: []

    signal openTask(var todo)

    readonly property appPalette palette: PaletteContext.palette

    objectName: "undatedSheet"
    height: Math.min(parent ? parent.height * 0.6 : 400, header.height + list.contentHeight + 40)

    contentItem: Column {
        Accessible.role: Accessible.Dialog
        Accessible.name: "Undated tasks"

        Item {
            width: sheet.width
            height: 14

            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 4
                radius: 2
                color: sheet.palette.border
            }
        }
        Text {
            id: header
            x: 20
            bottomPadding: 10
            text: "UNDATED  " + sheet.todos.length
            color: sheet.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.6
            Accessible.role: Accessible.Heading
            Accessible.name: "Undated, " + sheet.todos.length + " tasks"
        }
        ListView {
            id: list
            objectName: "undatedSheetList"
            x: 16
            width: sheet.width - 32
            height: sheet.height - header.height - 34
            spacing: 7
            clip: true
            model: sheet.todos
            delegate: UndatedCard {
                required property var modelData
                width: ListView.view.width
                task: modelData
                onClicked: {
                    sheet.close()
                    sheet.openTask(modelData)
                }
            }
        }
    }
}
