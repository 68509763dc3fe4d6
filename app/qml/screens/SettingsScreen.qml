import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// "Settings": a scrolling page over the whole window with the person's account, the week, the
// look of the app and of the home-screen widget, the view the task list opens with, the update
// check, the test reminder and whether closing the window keeps Kelvory in the tray. Local
// choices take effect at once through SettingsProvider; the back button or Escape leaves it.
Popup {
    id: page
    objectName: "settingsScreen"

    readonly property var settings: KelvoryApp.settings
    // Posts the test reminder; true when it was posted. Asks for permission first.
    property var sendTestReminder: function() {
        KelvoryApp.notifications.requestPermissions()
        return KelvoryApp.notifications.showTest()
    }

    function testReminder() {
        let posted = false
        try {
            posted = page.sendTestReminder()
        } catch (error) {
            posted = false
        }
        if (!posted && page.opened)
            brief.show("Could not post a notification.")
    }

    // Keeps the control that has the keyboard focus in view as Tab walks the page.
    function reveal(item) {
        if (!item || !page.opened)
            return
        let inside = item
        while (inside && inside !== sections)
            inside = inside.parent
        if (!inside)
            return
        const top = item.mapToItem(sections, 0, 0).y + sections.y
        const bottom = top + item.height
        if (top - 16 < scroller.contentY)
            scroller.contentY = Math.max(0, top - 16)
        else if (bottom + 16 > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom + 16 - scroller.height)
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    onOpened: back.forceActiveFocus()

    background: Rectangle {
        color: PaletteContext.palette.background
    }

    UpdateCheck {
        id: updateCheck
        onOutcome: message => brief.show(message)
    }

    Connections {
        target: scroller.Window.window
        function onActiveFocusItemChanged() {
            page.reveal(scroller.Window.activeFocusItem)
        }
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Pane
        Accessible.name: "Settings"
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: PaletteContext.palette.surface

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 16
                spacing: 8

                IconButton {
                    id: back
                    objectName: "settingsBack"
                    glyph: "arrowBack"
                    tip: "Back"
                    onClicked: page.close()
                }
                Text {
                    Layout.fillWidth: true
                    text: "Settings"
                    textFormat: Text.PlainText
                    color: PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 20
                    font.weight: 800
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: PaletteContext.palette.border
            }
        }

        Flickable {
            id: scroller
            objectName: "settingsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: sections.implicitHeight + 16 + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: sections
                x: Math.max(16, (scroller.width - 640) / 2)
                y: 16
                width: Math.min(640, scroller.width - 32)
                spacing: 16

                AccountSection {
                    Layout.fillWidth: true
                }

                SettingsSection {
                    Layout.fillWidth: true
                    title: "Appearance"

                    ChoiceRow {
                        objectName: "appThemeRow"
                        Layout.fillWidth: true
                        label: "App theme"
                        value: page.settings.appTheme
                        onChanged: choice => page.settings.setAppTheme(choice)
                    }
                }

                WeekStartSection {
                    Layout.fillWidth: true
                }

                SettingsSection {
                    objectName: "viewSection"
                    Layout.fillWidth: true
                    title: "View"

                    SettingsNote {
                        text: "How your tasks are shown when the app opens. You can still switch from the toolbar at any time."
                    }
                    Repeater {
                        model: SettingChoices.views

                        PickRow {
                            required property var modelData
                            objectName: "view_" + modelData.key
                            Layout.fillWidth: true
                            text: modelData.label
                            subtitle: modelData.description
                            selected: page.settings.defaultView === modelData.value
                            onTap: page.settings.setDefaultView(modelData.value)
                        }
                    }
                }

                SettingsWidgetSection {
                    Layout.fillWidth: true
                }

                SettingsSection {
                    Layout.fillWidth: true
                    title: "Updates"

                    OutlinedAction {
                        objectName: "checkUpdates"
                        text: "Check for updates"
                        enabled: !updateCheck.checking
                        onClicked: updateCheck.check()
                    }
                    SettingsNote {
                        objectName: "updatesLine"
                        text: SettingsFacts.updatesLine(KelvoryApp.serviceAddress)
                    }
                }

                SettingsSection {
                    Layout.fillWidth: true
                    title: "Reminders"

                    OutlinedAction {
                        objectName: "testReminder"
                        text: "Send a test reminder"
                        onClicked: page.testReminder()
                    }
                    SettingsNote {
                        text: "Reminders fire for tasks that have both a due date and a due time."
                    }
                    SettingsSwitchRow {
                        objectName: "keepInTrayRow"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        title: "Keep running in the tray"
                        subtitle: "Closing the window leaves reminders on; quit from the tray menu."
                        checked: page.settings.keepInTray
                        onFlipped: on => page.settings.setKeepInTray(on)
                    }
                }
            }
        }
    }

    BriefMessage {
        id: brief
        parent: Overlay.overlay
    }
}
