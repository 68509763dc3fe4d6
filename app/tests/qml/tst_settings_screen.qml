import QtQuick
import QtQuick.Controls
import QtTest
import Kelvory
import KelvoryTest

// The settings screen over a recording server: what each row changes, the week's saving and
// error, the account dialog, the update check, the test reminder and the keyboard.
Item {
    id: root
    width: 480
    height: 900

    readonly property var ann: ({ "id": 1, "email": "ann@example.com", "username": "ann", "name": "Ann Lee",
                                  "week_starts_on": 2, "show_weekend": false })

    Component {
        id: pageComponent
        SettingsScreen {}
    }

    Component {
        id: mainComponent
        TodoListScreen {}
    }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        function init() {
            Fixture.reset()
            const settings = KelvoryApp.settings
            settings.setAppTheme(AppThemeChoice.System)
            settings.setWidgetTheme(AppThemeChoice.System)
            settings.setWidgetSort(WidgetSort.Urgency)
            settings.commitWidgetOpacity(100)
            settings.setDefaultView(ViewChoice.Auto)
            settings.setKeepInTray(true)
        }

        function sent(prefix) {
            return Fixture.requestLog().filter(line => line.startsWith(prefix)).length
        }

        function signIn(user) {
            const before = sent("GET /api/auth/me/")
            Fixture.answer("POST", "/api/token/password/", 200, '{"token":"fixture-token"}')
            Fixture.answer("GET", "/api/auth/me/", 200, JSON.stringify(user))
            KelvoryApp.auth.submitLogin("ann", "secret")
            tryVerify(() => sent("GET /api/auth/me/") > before)
            tryCompare(KelvoryApp.auth, "busy", false)
            verify(KelvoryApp.auth.hasUser)
        }

        function openPage() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            page.open()
            tryCompare(page, "opened", true)
            // Lets the layouts settle; a render wait would sit out its timeout on a still page.
            wait(50)
            return page
        }

        function item(page, name) {
            const found = findChild(page.contentItem, name)
            verify(found, name)
            return found
        }

        function switchOf(row) {
            return findChild(row, "switch")
        }

        // Clicks a control after scrolling it into view.
        function press(page, control) {
            control.forceActiveFocus()
            wait(20)
            mouseClick(control)
        }

        function briefMessage() {
            const overlay = Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const text = findChild(overlay.children[i], "briefMessageText")
                if (text && text.visible)
                    return text.text
            }
            return ""
        }

        function test_opensFromTheMainScreenAndEscapeLeaves() {
            Fixture.serveLists("[]", "[]", "[]")
            const screen = createTemporaryObject(mainComponent, root, { "width": root.width, "height": root.height })
            screen.openSettings()
            const page = findChild(screen, "settingsScreen")
            verify(page)
            tryCompare(page, "opened", true)
            tryVerify(() => item(page, "settingsBack").activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(screen, "settingsScreen") === null)
        }

        function test_localChoicesTakeEffectAndAreStored_data() {
            return [
                { tag: "app theme", row: "appThemeRow", how: "choose", index: 2, key: "app_theme", stored: "dark" },
                { tag: "widget theme", row: "widgetThemeRow", how: "choose", index: 1, key: "widget_theme", stored: "light" },
                { tag: "default view", row: "view_week", how: "click", key: "default_view", stored: "week" },
                { tag: "widget sort", row: "sort_deadline", how: "click", key: "widget_sort", stored: "deadline",
                  hint: "Soonest deadline first; undated tasks last." },
                { tag: "widget sort as listed", row: "sort_none", how: "click", key: "widget_sort", stored: "none",
                  hint: "The order the app lists them in." },
                { tag: "keep in tray", row: "keepInTrayRow", how: "switch", key: "keep_in_tray", stored: false }
            ]
        }

        function test_localChoicesTakeEffectAndAreStored(data) {
            const page = openPage()
            const row = item(page, data.row)
            if (data.how === "choose")
                findChild(row, "choiceBox").activated(data.index)
            else if (data.how === "click")
                press(page, row)
            else
                press(page, switchOf(row))
            compare(Fixture.storedValue(data.key), data.stored)
            if (data.hint)
                compare(item(page, "sortHint").text, data.hint)
            if (data.how === "choose")
                compare(findChild(row, "choiceBox").currentIndex, data.index)
            if (data.key === "keep_in_tray")
                compare(KelvoryApp.settings.keepInTray, false)
            compare(sent(""), 0)
        }

        function test_opacityPreviewsWhileDraggedAndIsStoredOnRelease() {
            const page = openPage()
            const slider = item(page, "opacitySlider")
            slider.forceActiveFocus()
            wait(20)
            const writes = Fixture.storeWrites()
            const y = slider.height / 2
            mousePress(slider, slider.width / 2, y)
            mouseMove(slider, slider.width / 4, y)
            mouseMove(slider, 0, y)
            compare(KelvoryApp.settings.widgetOpacity, 0)
            compare(item(page, "opacityHint").text, "Fully transparent: only the text shows.")
            compare(item(page, "opacityValue").text, "0%")
            compare(Fixture.storeWrites(), writes)
            mouseRelease(slider, 0, y)
            compare(Fixture.storeWrites(), writes + 1)
            compare(Fixture.storedValue("widget_opacity"), 0)

            keyClick(Qt.Key_Right)
            compare(Fixture.storedValue("widget_opacity"), 5)
            compare(item(page, "opacityHint").text, "Lower it to let your wallpaper through.")
        }

        function test_weekStartSavesAndIgnoresTapsWhileSaving() {
            signIn(root.ann)
            const page = openPage()
            const monday = item(page, "mondayRow")
            const sunday = item(page, "sundayRow")
            const weekend = switchOf(item(page, "weekendRow"))
            verify(!monday.selected)
            verify(!sunday.selected)
            verify(!weekend.checked)
            compare(findChild(item(page, "weekendRow"), "switchSubtitle").text,
                    "Monday to Friday, so the five columns are wider.")

            Fixture.answer("PATCH", "/api/auth/me/", 200, JSON.stringify(Object.assign({}, root.ann, { "week_starts_on": 0 })))
            Fixture.hold()
            press(page, monday)
            tryCompare(item(page, "weekStartSection").weekState, "saving", true)
            verify(!weekend.enabled)
            press(page, sunday)
            mouseClick(weekend)
            Fixture.release()
            tryCompare(item(page, "weekStartSection").weekState, "saving", false)
            compare(sent("PATCH /api/auth/me/"), 1)
            compare(Fixture.lastBody(), { "week_starts_on": 0 })
            verify(monday.selected)
            verify(!sunday.selected)
            verify(weekend.enabled)
        }

        function test_weekendFlipSavesOnceAndAFailureShowsUntilTheNextSave() {
            signIn(root.ann)
            const page = openPage()
            const section = item(page, "weekStartSection")
            const weekend = switchOf(item(page, "weekendRow"))
            Fixture.answer("PATCH", "/api/auth/me/", 400, '{"detail":"Profile changes are paused."}')
            Fixture.answer("PATCH", "/api/auth/me/", 200, JSON.stringify(Object.assign({}, root.ann, { "show_weekend": true })))

            Fixture.hold()
            press(page, weekend)
            tryCompare(section.weekState, "saving", true)
            mouseClick(weekend)
            Fixture.release()
            tryCompare(section.weekState, "saving", false)
            compare(sent("PATCH /api/auth/me/"), 1)
            compare(Fixture.lastBody(), { "show_weekend": true })
            compare(item(page, "weekError").text, "Profile changes are paused.")
            verify(item(page, "weekError").visible)
            verify(!weekend.checked)

            Fixture.hold()
            press(page, weekend)
            tryCompare(section.weekState, "saving", true)
            verify(!item(page, "weekError").visible)
            Fixture.release()
            tryCompare(section.weekState, "saving", false)
            verify(weekend.checked)
            compare(findChild(item(page, "weekendRow"), "switchSubtitle").text, "The whole week, seven columns.")
        }

        function test_nobodySignedIn() {
            KelvoryApp.auth.signOut()
            tryCompare(KelvoryApp.auth, "hasUser", false)
            const page = openPage()
            verify(!item(page, "accountSection").visible)
            verify(item(page, "mondayRow").selected)
            verify(!switchOf(item(page, "weekendRow")).checked)
            compare(item(page, "updatesLine").text, "Builds published on 127.0.0.1 are offered here and at app start.")
        }

        function dialogOf(page) {
            return findChild(item(page, "accountSection"), "accountEditDialog")
        }

        function openDialog(page) {
            press(page, item(page, "editAccount"))
            const dialog = dialogOf(page)
            verify(dialog)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function test_accountDialogChecksSavesAndShowsTheFailure() {
            signIn(root.ann)
            const page = openPage()
            compare(item(page, "accountName").text, "Ann Lee")
            compare(item(page, "accountEmail").text, "ann@example.com")
            compare(item(page, "accountUsername").text, "@ann")

            const dialog = openDialog(page)
            const name = findChild(dialog.contentItem, "nameField")
            const username = findChild(dialog.contentItem, "usernameField")
            const email = findChild(dialog.contentItem, "emailField")
            tryVerify(() => name.activeFocus)
            compare(name.text, "Ann Lee")
            compare(username.text, "ann")
            compare(email.text, "ann@example.com")

            username.forceActiveFocus()
            username.selectAll()
            keyClick(Qt.Key_Delete)
            mouseClick(findChild(dialog.contentItem, "accountSave"))
            compare(username.errorText, "Enter a username")
            compare(email.errorText, "")
            compare(sent("PATCH"), 0)

            username.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_M)
            keyClick(Qt.Key_Space)
            Fixture.answer("PATCH", "/api/auth/me/", 400, '{"username":["This username is already taken."]}')
            Fixture.answer("PATCH", "/api/auth/me/", 200, JSON.stringify(Object.assign({}, root.ann, { "username": "sam" })))
            keyClick(Qt.Key_Return)
            tryCompare(findChild(dialog.contentItem, "accountError"), "text", "That username is taken.")
            verify(dialog.opened)
            compare(username.text, " sam ")
            compare(username.errorText, "")
            compare(Fixture.lastBody(), { "name": "Ann Lee", "username": "sam", "email": "ann@example.com" })

            mouseClick(findChild(dialog.contentItem, "accountSave"))
            tryVerify(() => dialogOf(page) === null)
            compare(sent("PATCH /api/auth/me/"), 2)
            compare(item(page, "accountUsername").text, "@sam")
            verify(page.opened)
        }

        function test_accountDialogClosesWithoutSaving_data() {
            return [{ tag: "escape", key: Qt.Key_Escape }, { tag: "cancel", button: "accountCancel" }]
        }

        function test_accountDialogClosesWithoutSaving(data) {
            signIn(root.ann)
            const page = openPage()
            const dialog = openDialog(page)
            tryVerify(() => findChild(dialog.contentItem, "nameField").activeFocus)
            keyClick(Qt.Key_X)
            if (data.key)
                keyClick(data.key)
            else
                mouseClick(findChild(dialog.contentItem, data.button))
            tryVerify(() => dialogOf(page) === null)
            verify(page.opened)
            compare(sent("PATCH"), 0)
            const again = openDialog(page)
            compare(findChild(again.contentItem, "nameField").text, "Ann Lee")
            again.close()
        }

        function test_updateCheckAndTestReminderReport() {
            const page = openPage()
            let calls = 0
            page.sendTestReminder = () => { ++calls; return true }
            press(page, item(page, "testReminder"))
            compare(calls, 1)
            wait(50)
            compare(briefMessage(), "")

            page.sendTestReminder = () => { ++calls; return false }
            press(page, item(page, "testReminder"))
            compare(calls, 2)
            tryVerify(() => briefMessage() === "Could not post a notification.")

            page.sendTestReminder = () => { throw new Error("no notification service") }
            press(page, item(page, "checkUpdates"))
            tryVerify(() => briefMessage() === "You're on the latest build.")
            press(page, item(page, "testReminder"))
            tryVerify(() => briefMessage() === "Could not post a notification.")
        }

        function test_keyboardAlone() {
            signIn(root.ann)
            Fixture.answer("PATCH", "/api/auth/me/", 200, JSON.stringify(Object.assign({}, root.ann, { "week_starts_on": 0 })))
            const page = openPage()
            tryVerify(() => item(page, "settingsBack").activeFocus)
            const order = ["editAccount", "choiceBox", "mondayRow", "sundayRow", "switch"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                compare(page.contentItem.Window.activeFocusItem.objectName, name)
            }
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            verify(item(page, "mondayRow").activeFocus)
            keyClick(Qt.Key_Space)
            tryCompare(item(page, "weekStartSection").weekState, "saving", false)
            compare(Fixture.lastBody(), { "week_starts_on": 0 })
            tryVerify(() => item(page, "mondayRow").selected)

            const day = item(page, "view_day")
            while (!day.activeFocus)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            compare(KelvoryApp.settings.defaultView, ViewChoice.Day)

            const keep = switchOf(item(page, "keepInTrayRow"))
            for (let i = 0; i < 30 && !keep.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(keep.activeFocus)
            const top = keep.mapToItem(page.contentItem, 0, 0).y
            verify(top >= 0 && top + keep.height <= page.height, "the focused switch is in view")
            keyClick(Qt.Key_Space)
            compare(Fixture.storedValue("keep_in_tray"), false)
            keyClick(Qt.Key_Return)
            compare(Fixture.storedValue("keep_in_tray"), true)

            keyClick(Qt.Key_Escape)
            tryCompare(page, "opened", false)
        }
    }
}
