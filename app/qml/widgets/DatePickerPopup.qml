import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// A calendar to pick a day from, with a field to type the day instead. The days from 1 January
// of last year to 1 January five years ahead can be chosen. picked(date) on OK; nothing on
// Cancel or Escape.
Popup {
    id: picker

    property date initial: new Date()
    readonly property date first: new Date(new Date().getFullYear() - 1, 0, 1)
    readonly property date last: new Date(new Date().getFullYear() + 5, 0, 1)
    property date chosen: initial
    property int shownMonth: initial.getMonth()
    property int shownYear: initial.getFullYear()

    signal picked(date date)

    function openOn(day) {
        initial = day
        chosen = day
        shownMonth = day.getMonth()
        shownYear = day.getFullYear()
        typed.text = PickerText.dateText(day)
        open()
    }

    function inRange(day) {
        const d = new Date(day.getFullYear(), day.getMonth(), day.getDate())
        return d >= first && d <= last
    }

    function choose(day) {
        if (!inRange(day))
            return
        chosen = day
        shownMonth = day.getMonth()
        shownYear = day.getFullYear()
        typed.text = PickerText.dateText(day)
    }

    function step(months) {
        const d = new Date(shownYear, shownMonth + months, 1)
        shownMonth = d.getMonth()
        shownYear = d.getFullYear()
    }

    function accept() {
        picker.close()
        picker.picked(chosen)
    }

    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    width: 340
    modal: true
    focus: true
    padding: 18
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Scrim {}

    onOpened: typed.forceActiveFocus()

    background: Rectangle {
        radius: 20
        color: PaletteContext.palette.surface
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: "Pick a date"
        spacing: 10

        FormTextField {
            id: typed
            objectName: "typedDate"
            Layout.fillWidth: true
            placeholderText: "Type a date, e.g. 2026-03-04 or Mar 4"
            Accessible.name: "Date"
            errorText: text !== "" && isNaN(PickerText.parseDay(text, new Date()).getTime()) ? "Not a date I can read." : ""
            onTextEdited: {
                const day = PickerText.parseDay(text, new Date())
                if (!isNaN(day.getTime()) && picker.inRange(day)) {
                    picker.chosen = day
                    picker.shownMonth = day.getMonth()
                    picker.shownYear = day.getFullYear()
                }
            }
            onAccepted: picker.accept()
            KeyNavigation.tab: grid
        }

        RowLayout {
            Layout.fillWidth: true

            IconButton {
                glyph: "chevronLeft"
                tip: "Previous month"
                onClicked: picker.step(-1)
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale().standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
                textFormat: Text.PlainText
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 15
                font.weight: 700
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            IconButton {
                glyph: "chevronRight"
                tip: "Next month"
                onClicked: picker.step(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: Qt.locale()
            delegate: Text {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: PaletteContext.palette.faint
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
            }
        }

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            month: picker.shownMonth
            year: picker.shownYear
            locale: Qt.locale()
            focus: true
            // The grid keeps the focus while the arrow keys move the chosen day, so its name is
            // that day: a screen reader reads each new day as it is chosen.
            Accessible.name: picker.chosen.toLocaleDateString(Qt.locale(), "dddd, MMMM d, yyyy")
            Accessible.description: "Arrow keys move the day, Enter picks it"
            Keys.onLeftPressed: picker.choose(new Date(picker.chosen.getFullYear(), picker.chosen.getMonth(), picker.chosen.getDate() - 1))
            Keys.onRightPressed: picker.choose(new Date(picker.chosen.getFullYear(), picker.chosen.getMonth(), picker.chosen.getDate() + 1))
            Keys.onUpPressed: picker.choose(new Date(picker.chosen.getFullYear(), picker.chosen.getMonth(), picker.chosen.getDate() - 7))
            Keys.onDownPressed: picker.choose(new Date(picker.chosen.getFullYear(), picker.chosen.getMonth(), picker.chosen.getDate() + 7))
            Keys.onReturnPressed: picker.accept()
            Keys.onEnterPressed: picker.accept()

            delegate: Rectangle {
                id: dayCell

                required property var model
                readonly property bool chosenDay: model.year === picker.chosen.getFullYear()
                                                 && model.month === picker.chosen.getMonth()
                                                 && model.day === picker.chosen.getDate()
                // Built from the parts: a bare date reaches JavaScript as UTC midnight.
                readonly property date day: new Date(model.year, model.month, model.day)
                readonly property bool selectable: picker.inRange(day)

                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: chosenDay ? PaletteContext.palette.accent : "transparent"
                border.width: model.today && !chosenDay ? 1 : 0
                border.color: PaletteContext.palette.accent
                opacity: model.month === picker.shownMonth && selectable ? 1 : 0.35
                Accessible.role: Accessible.Cell
                Accessible.name: day.toLocaleDateString(Qt.locale(), "dddd, MMMM d, yyyy")
                Accessible.selected: chosenDay

                TapHandler {
                    onTapped: picker.choose(dayCell.day)
                }

                Text {
                    anchors.centerIn: parent
                    text: dayCell.model.day
                    color: dayCell.chosenDay ? PaletteContext.theme.buttonForeground : PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                    font.weight: dayCell.chosenDay ? 700 : 400
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            TextAction {
                text: "Cancel"
                onClicked: picker.close()
            }
            AccentButton {
                objectName: "pickDate"
                text: "OK"
                Accessible.name: "Use this date"
                onClicked: picker.accept()
            }
        }
    }
}
