import QtQuick
import QtQuick.Controls
import Kelvory

// The wide layout's fixed left panel: the brand, the filters with their counts, the group tree
// and the signed-in person's account.
Rectangle {
    id: panel

    signal addGroup
    signal openSheet(var category)
    signal openSettings

    readonly property appPalette palette: PaletteContext.palette
    readonly property var todos: KelvoryApp.todos
    readonly property var auth: KelvoryApp.auth

    implicitWidth: 256
    color: palette.surface
    Accessible.role: Accessible.Pane
    Accessible.name: "Side panel"

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: panel.palette.border
    }

    Column {
        id: top
        width: parent.width - 1

        Item {
            width: parent.width
            height: brand.height + 18 + 14
            BrandMark {
                id: brand
                x: 18
                y: 18
                size: 20
            }
        }

        NavItem {
            objectName: "navAll"
            glyph: "inbox"
            label: "All tasks"
            count: panel.todos.openCount + panel.todos.doneCount
            selected: panel.todos.filter === TodoFilter.All && !panel.todos.hasCategoryFilter
            onClicked: {
                panel.todos.filter = TodoFilter.All
                panel.todos.requestCategoryFilter(null)
            }
        }
        NavItem {
            objectName: "navToday"
            glyph: "star"
            label: "Today"
            count: panel.todos.todayCount
            selected: panel.todos.filter === TodoFilter.Today
            onClicked: panel.todos.filter = TodoFilter.Today
        }
        NavItem {
            objectName: "navActive"
            glyph: "circle"
            label: "Active"
            count: panel.todos.openCount
            selected: panel.todos.filter === TodoFilter.Active
            onClicked: panel.todos.filter = TodoFilter.Active
        }
        NavItem {
            objectName: "navCompleted"
            glyph: "checkCircle"
            label: "Completed"
            count: panel.todos.doneCount
            selected: panel.todos.filter === TodoFilter.Completed
            onClicked: panel.todos.filter = TodoFilter.Completed
        }

        Item {
            width: parent.width
            height: 44

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: "GROUPS"
                color: panel.palette.faint
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.6
                Accessible.role: Accessible.Heading
                Accessible.name: "Groups"
            }
            IconButton {
                objectName: "sideNewGroupButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                glyph: "add"
                iconSize: 18
                tip: "New group"
                onClicked: panel.addGroup()
            }
        }
    }

    GroupTree {
        anchors.top: top.bottom
        anchors.bottom: account.top
        width: parent.width - 1
        bottomMargin: 12
        selectedId: panel.todos.hasCategoryFilter ? panel.todos.categoryFilter : null
        onSelect: groupId => panel.todos.requestCategoryFilter(groupId)
        onToggle: groupId => panel.todos.toggleGroupExpanded(groupId)
        onOpenSheet: category => panel.openSheet(category)
    }

    Item {
        id: account
        anchors.bottom: parent.bottom
        width: parent.width - 1
        height: 56

        Rectangle {
            width: parent.width
            height: 1
            color: panel.palette.border
        }

        Rectangle {
            id: badge
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: "#0d9488"
            Text {
                anchors.centerIn: parent
                text: panel.auth.hasUser ? panel.auth.user.initials : ""
                textFormat: Text.PlainText
                color: "white"
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.right: settingsButton.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: panel.auth.hasUser ? panel.auth.user.displayName : "You"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: panel.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: panel.auth.hasUser ? panel.auth.user.email : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: panel.palette.faint
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 11
            }
        }

        IconButton {
            id: settingsButton
            objectName: "settingsButton"
            anchors.right: logoutButton.left
            anchors.verticalCenter: parent.verticalCenter
            glyph: "tune"
            iconSize: 18
            tip: "Settings"
            onClicked: panel.openSettings()
        }
        IconButton {
            id: logoutButton
            objectName: "logoutButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            glyph: "logout"
            iconSize: 18
            ink: "#f43f5e"
            tip: "Log out"
            onClicked: panel.auth.signOut()
        }
    }

    // One filter of the panel: icon, label and, above 0, its count in a pill.
    component NavItem: RadioChoice {
        id: item

        property string glyph
        property string label
        property int count: 0
        property bool selected: false

        readonly property color ink: selected ? "#0f766e" : panel.palette.muted

        x: 10
        width: panel.width - 21
        checked: selected
        hoverEnabled: true
        topInset: 1
        bottomInset: 1
        leftPadding: 10
        rightPadding: 10
        topPadding: 10
        bottomPadding: 10
        focusPolicy: Qt.StrongFocus
        Accessible.name: label + (count > 0 ? ", " + count : "")
        Accessible.onPressAction: item.clicked()
        Keys.onReturnPressed: item.clicked()
        Keys.onEnterPressed: item.clicked()

        background: Rectangle {
            radius: 10
            color: item.selected ? "#f0fdfa" : item.hovered || item.visualFocus ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
            border.width: item.visualFocus ? 2 : 0
            border.color: panel.palette.accent
        }
        contentItem: Row {
            spacing: 11
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: item.glyph
                size: 18
                color: item.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: item.availableWidth - 18 - 11 - (pill.visible ? pill.width + 11 : 0)
                text: item.label
                color: item.selected ? "#0f766e" : panel.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Rectangle {
                id: pill
                anchors.verticalCenter: parent.verticalCenter
                visible: item.count > 0
                width: countText.implicitWidth + 16
                height: countText.implicitHeight + 2
                radius: height / 2
                color: item.selected ? "#ccfbf1" : panel.palette.background
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: item.count
                    color: item.selected ? "#0f766e" : panel.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }
}
