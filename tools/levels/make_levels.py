#!/usr/bin/env python3
"""Writes the game's prefabs, level scenes and build list from the level table below.

The JSON files under assets/ are what the game reads; this script keeps them consistent. Edit a level here
and run `tools/levels/make_levels.py`, or edit the JSON directly for a one-off change.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scene_kit import box, comp, mesh, obj, prefab, solid_box, write_json  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Fixed heights the game's rules rely on.
RELEASE_HEIGHT = 15
LOCK_HEIGHT = 42
GROUND_TOP = -16.24
WATER_SURFACE = -16.67     # bots float 2.83 below it, at -19.5
OFFICE_FLOOR = 9.0

SKIN = [0.96, 0.76, 0.6]
PALETTE = {
    "hull": [0.92, 0.33, 0.22], "rim": [0.98, 0.82, 0.3], "seat": [0.25, 0.3, 0.42],
    "post": [0.5, 0.34, 0.22], "ground": [0.42, 0.68, 0.35], "sand": [0.9, 0.82, 0.58],
    "water": [0.15, 0.45, 0.75, 0.75], "pad": [0.2, 0.85, 0.95], "glass": [0.7, 0.9, 1.0, 0.45],
    "obstacle": [0.55, 0.2, 0.6], "platform": [0.95, 0.6, 0.2], "landing": [0.98, 0.84, 0.42],
    "target": [0.9, 0.2, 0.25], "deck": [0.6, 0.45, 0.3], "ceiling": [0.55, 0.58, 0.65],
}
SHIRTS = [[0.2, 0.5, 0.9], [0.95, 0.75, 0.1], [0.3, 0.75, 0.35], [0.85, 0.3, 0.6], [0.6, 0.4, 0.9]]


# ----------------------------------------------------------------------------------------------------------
# Prefabs


def bone(name, pos, length, radius, color, joint=True, mass=1.0, children=None, cap_axis=1, extra=None):
    """A ragdoll bone: a capsule drawn and simulated, jointed to its parent, colliders off until the ragdoll."""
    centre = [0, -length / 2, 0] if cap_axis == 1 else [0, 0, 0]
    comps = [
        mesh("Capsule", color, [radius * 2, length, radius * 2], centre),
        comp("RigidBody", mass=mass, isKinematic=True),
        comp("CapsuleCollider", radius=radius, height=max(length, radius * 2), center=centre, enabled=False),
    ]
    if joint:
        comps.append(comp("CharacterJoint", connectedBody="..", anchor=[0, 0, 0]))
    comps += extra or []
    return obj(name, pos, comps=comps, children=children)


BONES = ["Hips", "Spine", "Chest", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
         "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"]
BONE_PATHS = {
    "Hips": "Hips", "Spine": "Hips/Spine", "Chest": "Hips/Spine/Chest", "Head": "Hips/Spine/Chest/Head",
    "UpperArm.L": "Hips/Spine/Chest/UpperArm.L", "LowerArm.L": "Hips/Spine/Chest/UpperArm.L/LowerArm.L",
    "UpperArm.R": "Hips/Spine/Chest/UpperArm.R", "LowerArm.R": "Hips/Spine/Chest/UpperArm.R/LowerArm.R",
    "UpperLeg.L": "Hips/UpperLeg.L", "LowerLeg.L": "Hips/UpperLeg.L/LowerLeg.L",
    "UpperLeg.R": "Hips/UpperLeg.R", "LowerLeg.R": "Hips/UpperLeg.R/LowerLeg.R",
}


def bot_prefab():
    shirt, pants = [0.2, 0.5, 0.9], [0.2, 0.22, 0.3]
    ground_check = [comp("GroundedCheck", collisionHandler="./Sensor")]
    leg = lambda side, x: bone(  # noqa: E731
        "UpperLeg." + side, [x, 0, 0], 0.45, 0.11, pants, mass=1.0,
        children=[bone("LowerLeg." + side, [0, -0.45, 0], 0.45, 0.1, pants, mass=0.8,
                       extra=[comp("GroundedCheck", collisionHandler="../../Sensor")])])
    arm = lambda side, x: bone(  # noqa: E731
        "UpperArm." + side, [x, 0.22, 0], 0.3, 0.08, shirt, mass=0.5,
        children=[bone("LowerArm." + side, [0, -0.3, 0], 0.3, 0.07, SKIN, mass=0.4)])
    head = obj("Head", [0, 0.3, 0], comps=[
        mesh("Sphere", SKIN, [0.42, 0.42, 0.42], [0, 0.16, 0]),
        comp("RigidBody", mass=0.8, isKinematic=True),
        comp("SphereCollider", radius=0.21, center=[0, 0.16, 0], enabled=False),
        comp("CharacterJoint", connectedBody="..", anchor=[0, 0, 0]),
    ], children=[obj("Eyes", [0, 0.2, 0.19], comps=[mesh("Box", [0.1, 0.1, 0.12], [0.22, 0.06, 0.02])])])
    chest = obj("Chest", [0, 0.25, 0], comps=[
        mesh("Box", shirt, [0.5, 0.34, 0.28], [0, 0.12, 0]),
        comp("RigidBody", mass=2.0, isKinematic=True),
        comp("BoxCollider", size=[0.5, 0.34, 0.28], center=[0, 0.12, 0], enabled=False),
        comp("CharacterJoint", connectedBody="..", anchor=[0, 0, 0]),
    ], children=[head, arm("L", -0.3), arm("R", 0.3)])
    spine = obj("Spine", [0, 0.12, 0], comps=[
        mesh("Box", shirt, [0.44, 0.25, 0.25], [0, 0.1, 0]),
        comp("RigidBody", mass=2.0, isKinematic=True),
        comp("BoxCollider", size=[0.44, 0.25, 0.25], center=[0, 0.1, 0], enabled=False),
        comp("CharacterJoint", connectedBody="..", anchor=[0, 0, 0]),
    ], children=[chest])
    # The landing handler rides a small bone of its own: the water hides the handler's object.
    sensor = obj("Sensor", [0, 0, 0], comps=[
        comp("RigidBody", mass=0.2, isKinematic=True),
        comp("SphereCollider", radius=0.2, enabled=False),
        comp("CharacterJoint", connectedBody="..", anchor=[0, 0, 0], lowTwistLimit=-1, highTwistLimit=1,
             swing1Limit=1, swing2Limit=1),
        comp("CollisionHandler", animator="../../..", bot="../../..", rigidbody="..", enabled=False),
    ])
    hips = obj("Hips", [0, 0.95, 0], comps=[
        mesh("Box", pants, [0.42, 0.22, 0.26]),
        comp("RigidBody", mass=3.0, isKinematic=True),
        comp("BoxCollider", size=[0.42, 0.22, 0.26], enabled=False),
    ] + ground_check, children=[spine, leg("L", -0.12), leg("R", 0.12), sensor])
    bodies = ["./Armature/" + BONE_PATHS[b] for b in BONES] + ["./Armature/Hips/Sensor"]
    root = obj("Bot", comps=[
        comp("RigidBody", mass=1.0, isKinematic=True, useGravity=False),
        comp("Animator", controller="BotRig"),
        comp("Bot", ragdollRigidbodies=bodies, ragdollColliders=bodies,
             animator=".", collisionHandler="./Armature/Hips/Sensor", botState="idle"),
    ], children=[obj("Armature", children=[hips])])
    return {"object": root}


# ----------------------------------------------------------------------------------------------------------
# Level pieces


def ui_rect(anchor, size, offset=(0, 0), pivot=None, stretch=False):
    c = comp("UIRect", anchor=list(anchor), size=list(size), offset=list(offset))
    if pivot is not None:
        c["pivot"] = list(pivot)
    if stretch:
        c["stretch"] = True
    return c


def label(name, text, anchor, size, font, color=(1, 1, 1, 1), offset=(0, 0), align="Center", active=True):
    return obj(name, comps=[ui_rect(anchor, size, offset),
                            comp("Text", text=text, fontSize=font, color=list(color), alignment=align)],
               active=active)


def button(name, text, anchor, size, target, component, operation, color, offset=(0, 0), font=56, active=True):
    comps = [ui_rect(anchor, size, offset), comp("UIImage", color=list(color)),
             comp("Button", onClick=[{"target": target, "component": component, "operation": operation}])]
    if component == "StyleTrip":
        comps.append(comp("StyleTrip", styleScene="Customization"))
    return obj(name, comps=comps, children=[label("Label", text, (0.5, 0.5), size, font)], active=active)


def panel(name, anchor, size, color, children, offset=(0, 0), active=True, extra=None):
    return obj(name, comps=[ui_rect(anchor, size, offset), comp("UIImage", color=list(color))] + (extra or []),
               children=children, active=active)


def canvases(level_number_text, first_level):
    # The start overlay asks for one thing: PLAY (STYLE beside it, smaller). Its shade takes the pointer, so a drag
    # before PLAY reaches neither the slingshot nor anything below. The pull gesture's hint comes after PLAY.
    overlay = [
        obj("Shade", comps=[ui_rect((0.5, 0.5), (0, 0), stretch=True), comp("UIImage", color=[0, 0, 0, 0.25],
                                                                              raycastTarget=True)]),
        label("Title", "Slingshot Bots", (0.5, 0.68), (1000, 160), 96),
        button("Start Button", "PLAY", (0.5, 0.2), (420, 150), "Canvas Start", "TutorialView", "StartGame",
               [0.2, 0.75, 0.35, 1]),
        button("Customize Button", "STYLE", (0.5, 0.1), (260, 90), "Canvas Start/Overlay/Customize Button",
               "StyleTrip", "Leave", [0.45, 0.35, 0.8, 1], font=40),
    ]
    start = overlay[2]
    start["components"][2]["onClick"].append(
        {"target": "Canvas Start", "component": "GestureHint", "operation": "ShowHint"})
    hint_text = "Drag down and let go" if first_level else "Pull back, then let go"
    gesture = obj("Gesture Hint", active=False, children=[
        obj("Hand", comps=[ui_rect((0.5, 0.42), (150, 150)),
                           comp("UIImage", color=[1, 1, 1, 1], picture="pictures/hand.json")]),
        label("Hint", hint_text, (0.5, 0.3), (1000, 120), 64),
    ])
    start_children = [obj("Overlay", children=overlay), gesture]
    gear = obj("Gear", comps=[ui_rect((0.5, 0.5), (84, 84)),
                              comp("UIImage", color=[1, 1, 1, 1], picture="pictures/gear.json")])
    settings_button = obj("Settings Button", comps=[
        ui_rect((0.08, 0.95), (110, 110)), comp("UIImage", color=[0.2, 0.2, 0.25, 0.8]),
        comp("Button", onClick=[{"target": "Canvas InGame", "component": "SettingsButton",
                                 "operation": "ToggleSettings"}])], children=[gear])
    # The panel opens as a strip under the top bar, over sky only (the start screen's title sits lower); each value
    # has its caption: sensitivity on the left, the update mode on the right.
    caption = lambda name, text, x: label(name, text, (x, 0.78), (460, 56), 34, [0.8, 0.85, 1, 1])  # noqa: E731
    in_game = [
        label("Level Label", level_number_text, (0.5, 0.95), (600, 100), 64),
        button("Boost Button", "BOOST", (0.85, 0.12), (260, 140), "Vehicle", "Vehicle", "EnableTheBoostAbility",
               [0.95, 0.45, 0.1, 1], active=False),
        settings_button,
        obj("Settings Panel", active=True, comps=[ui_rect((0.5, 0.825), (1000, 340)),
                                                 comp("UIImage", color=[0.1, 0.12, 0.18, 0.92], raycastTarget=True),
                                                 comp("Animator", controller="SettingsPanel"),
                                                 comp("SlidingPanel", hiddenOffset=[1200, 0], shownOffset=[0, 0])],
            children=[
            caption("Sensitivity Caption", "Steering sensitivity", 0.26),
            label("Sensitivity Value", "", (0.26, 0.56), (400, 60), 44),
            obj("Sensitivity", active=False, comps=[
                ui_rect((0.5, 0.36), (900, 44)), comp("UIImage", color=[1, 1, 1, 0.35]),
                comp("Slider", minValue=0.0005, maxValue=0.01, value=0.002)]),
            button("Sensitivity Button", "SLIDER", (0.26, 0.15), (260, 76), "Managers", "CameraSettings",
                   "ToggleSliderVisibility", [0.3, 0.35, 0.5, 1], font=34),
            caption("Mode Caption", "Steering update", 0.74),
            label("Mode Label", "", (0.74, 0.56), (460, 60), 40),
            button("Mode Button", "SWITCH", (0.74, 0.15), (260, 76), "Managers", "MovementUpdateMethodToggler",
                   "ToggleMovementUpdateMethod", [0.3, 0.35, 0.5, 1], font=34),
        ]),
    ]
    # The end screens leave the bots in view: a band behind the title at the top, the control at the bottom.
    band = lambda color: panel("Band", (0.5, 0.84), (4000, 240), color, [])  # noqa: E731
    win = [
        band([0.05, 0.2, 0.1, 0.55]),
        label("Title", "LEVEL CLEAR!", (0.5, 0.84), (1000, 180), 110, [1, 0.95, 0.4, 1]),
        button("Next Button", "NEXT", (0.5, 0.14), (440, 160), "Canvas Win", "WinView", "LoadNextLevel",
               [0.2, 0.7, 0.3, 1]),
    ]
    lose = [
        band([0.25, 0.05, 0.05, 0.55]),
        label("Title", "LEVEL FAILED", (0.5, 0.84), (1000, 180), 110, [1, 0.8, 0.8, 1]),
        # Apart from NEXT: a clear after a fail shows both screens at once.
        button("Restart Button", "RETRY", (0.5, 0.25), (440, 160), "Canvas Lose", "LoseView", "RestartLevel",
               [0.85, 0.3, 0.25, 1]),
    ]
    swerve = [label("Hint", "Swipe left and right to steer", (0.5, 0.25), (1000, 110), 56)]
    praise = obj("Praise Template", active=False, comps=[
        ui_rect((0.5, 0.7), (800, 140)), comp("Text", text="Awesome!", fontSize=90, color=[1, 0.9, 0.2, 1]),
        comp("AwesomeText", awesomeTexts=["Awesome!", "Great!", "Nice!", "Wow!", "Super!"],
             currentText="Canvas Praise/Praise Template"),
    ])
    # Copies go under the spawner's parent, so the spawner sits inside the canvas that draws them.
    spawner = obj("Praise Spawner", comps=[comp("TextSpawner", textPrefab="Canvas Praise/Praise Template")])
    canvas = lambda name, children, active=True, order=0, extra=None: obj(  # noqa: E731
        name, comps=[comp("Canvas", referenceResolution=[1080, 1920], sortingOrder=order)] + (extra or []),
        children=children, active=active)
    # The in-level bar (level, settings) sits over the start overlay, so settings can be opened before PLAY.
    return [
        # The activator must be created at load, so it sits on the in-level canvas and shows the hidden swerve canvas.
        canvas("Canvas InGame", in_game, order=4,
               extra=[comp("SettingsButton", settingsButtonAnimator="Canvas InGame/Settings Panel"),
                      comp("TutorialActivator", tutorialCanvas="Canvas Swerve")]),
        canvas("Canvas Praise", [praise, spawner], order=1),
        canvas("Canvas Swerve", swerve, active=False, order=2),
        canvas("Canvas Start", start_children, order=3, extra=[comp("TutorialView", tutorial="Canvas Start/Overlay"),
                                                               comp("GestureHint", hint="Canvas Start/Gesture Hint")]),
        canvas("Canvas Win", win, active=False, order=5, extra=[comp("WinView")]),
        canvas("Canvas Lose", lose, active=False, order=5, extra=[comp("LoseView")]),
    ]


def vehicle(strength, boost_time, seats):
    seat_objs = [obj("Seat %d" % i, [(-0.7 + 1.4 * (i % 2)) if seats > 1 else 0, 0.35, 0.9 - 1.1 * (i // 2)],
                     comps=[mesh("Box", PALETTE["seat"], [0.6, 0.15, 0.6])]) for i in range(seats)]
    body = obj("Body", children=[
        obj("Hull", comps=[mesh("Box", PALETTE["hull"], [2.6, 0.7, 3.6])]),
        obj("Rim L", [-1.25, 0.45, 0], comps=[mesh("Box", PALETTE["rim"], [0.2, 0.35, 3.6])]),
        obj("Rim R", [1.25, 0.45, 0], comps=[mesh("Box", PALETTE["rim"], [0.2, 0.35, 3.6])]),
        obj("Bow", [0, 0.2, 1.95], comps=[mesh("Box", PALETTE["rim"], [2.6, 0.5, 0.3])]),
    ])
    broken = obj("Broken", active=False, children=[
        obj("Piece %d" % i, [(-0.9 + 0.6 * i), 0, 0.4 * ((i % 2) * 2 - 1)], rot=[15 * i, 30 * i, 10 * i],
            comps=[mesh("Box", PALETTE["hull"], [0.6, 0.5, 1.1])]) for i in range(4)])
    # The pad switches the Boosters object on; its flames show with it (the end of a boost hides them for good).
    boosters = obj("Boosters", active=False, children=[
        obj("Flame %d" % i, [(-0.6 + 1.2 * i), 0, -2.1],
            comps=[mesh("Capsule", [1.0, 0.55, 0.1], [0.35, 0.9, 0.35])], rot=[90, 0, 0]) for i in range(2)])
    speed = obj("Speed Lines", active=False, children=[
        obj("Line %d" % i, [(-2 + i), 1 + (i % 2), -3], comps=[mesh("Box", [1, 1, 1, 0.5], [0.05, 0.05, 3])])
        for i in range(5)])
    return obj("Vehicle", [0, 18, 0], tag="Vehicle", comps=[
        comp("RigidBody", mass=5.0, isKinematic=True),
        box([2.6, 1.0, 3.6]),
        comp("ThrowableObject", boatRigidBoady="Vehicle", strength=strength, sensitivity=0.002),
        comp("Vehicle", seatsParent="Vehicle/Seats", boostButton="Canvas InGame/Boost Button",
             brokenObject="Vehicle/Broken", unbrokenObject="Vehicle/Body",
             vechicleRopeHooks=["Vehicle/Hook L", "Vehicle/Hook R"], boosters="Vehicle/Boosters",
             boostTime=boost_time),
    ], children=[body, broken, obj("Seats", children=seat_objs), obj("Hook L", [-1.3, 0.3, -1.6]),
                 obj("Hook R", [1.3, 0.3, -1.6]), boosters, speed])


def slingshot():
    post = lambda name, x: obj(name, [x, 13.5, 1.0], children=[  # noqa: E731
        obj("Pole", comps=[mesh("Cylinder", PALETTE["post"], [0.5, 9, 0.5], [0, 0, 0])]),
        obj("Tip", [0, 4.6, 0], comps=[mesh("Sphere", PALETTE["rim"], [0.7, 0.7, 0.7])])])
    return obj("Slingshot", comps=[
        comp("PullObject", pullableObject="Vehicle", targetObject="Slingshot/Pull Target", sensitivity=10),
        comp("SlingshotManager", tetherCollider=["Slingshot/Rope End L", "Slingshot/Rope End R"],
             tetherSolver="Slingshot/Ropes", backRopeStart="Slingshot/Back Start", backRopeEnd="Slingshot/Back End"),
    ], children=[
        post("Post L", -3.4), post("Post R", 3.4),
        obj("Pull Target", [0, 16.6, -4.5], rot=[-14, 0, 0]),
        obj("Rope End L", [-1.3, 18.3, -1.6], comps=[comp("RopeCollider")]),
        obj("Rope End R", [1.3, 18.3, -1.6], comps=[comp("RopeCollider")]),
        obj("Back Start", [-1.3, 18.3, -1.8]), obj("Back End", [1.3, 18.3, -1.8]),
        obj("Ropes", comps=[comp("RopeSolver", ropes=[
            {"start": "Slingshot/Post L/Tip", "end": "Slingshot/Rope End L", "segments": 8},
            {"start": "Slingshot/Post R/Tip", "end": "Slingshot/Rope End R", "segments": 8},
            {"start": "Slingshot/Back Start", "end": "Slingshot/Back End", "segments": 8},
        ])]),
        solid_box("Base", [0, 8.8, 1.0], [8, 0.6, 1.2], PALETTE["post"]),
    ])


BOT_CAMERA_OFFSET = [2.5, 7.5, -10]
WIN_CAMERA_OFFSET = [0, 8, -11]


def cameras(bot_cameras):
    # Cameras on released bots ride above the landing zone's flags (4 units tall, 1.2 up) and behind the bot, so
    # they never pass through a flag or sit low against the pad's edge.
    bot_cams = [obj("CM Bot %d" % i, active=False, comps=[
        comp("VirtualCamera", priority=13, followOffset=BOT_CAMERA_OFFSET, damping=[0.6, 0.6, 0.6])])
        for i in range(bot_cameras)]
    return obj("Cameras", comps=[
        comp("CameraSystem", boat_in_the_air_Cam="Cameras/CM InAir", bots_Cam="Cameras/CM Bots",
             opticVirtualCameras=["Cameras/CM Bot %d" % i for i in range(bot_cameras)]),
        comp("ShakeOpticCam", impulseSource="Cameras/Impulse", animator="Cameras/CM InAir", shakeStrength=1.0),
    ], children=[
        obj("CM Slingshot", comps=[comp("VirtualCamera", priority=12, follow="Vehicle", lookAt="Vehicle",
                                        followOffset=[5, 6, -13], trackedObjectOffset=[0, 1, 4])]),
        obj("CM InAir", comps=[comp("VirtualCamera", priority=10, follow="Vehicle", lookAt="Vehicle",
                                    followOffset=[0, 5, -15], trackedObjectOffset=[0, 0, 6], damping=[0.3, 0.5, 0.3]),
                               comp("ImpulseListener"), comp("Animator", controller="CameraFieldOfView")]),
        obj("CM Bots", comps=[comp("VirtualCamera", priority=0, followOffset=WIN_CAMERA_OFFSET)]),
        obj("Impulse", comps=[comp("ImpulseSource")]),
    ] + bot_cams)


def managers(bot_roots, pickups):
    comps = [comp("PickUpsSystem", finalCoinPos="Canvas Coins/Coin Target",
                  allPickups=["Canvas Coins/Icon %d" % i for i in range(3)])] if pickups else []
    comps += [
        comp("LevelManager", levelCountText="Canvas InGame/Level Label"),
        comp("GameManager"),
        comp("UIManager", levelStartCanvas="Canvas Start", inGameCanvas="Canvas InGame",
             levelClearCanvas="Canvas Win", levelFailCanvas="Canvas Lose"),
        comp("GameAnalyticsEventsHandler"),
        comp("InGameManager"),
        comp("BotsManager", botsRigidbody=bot_roots, cameraTransitionsDelay=0.2),
        comp("FastFX", fastFxParticles="Vehicle/Speed Lines"),
        comp("MovementUpdateMethodToggler", stateText="Canvas InGame/Settings Panel/Mode Label"),
        comp("CameraSettings", slider="Canvas InGame/Settings Panel/Sensitivity", throwableObject="Vehicle",
             valueText="Canvas InGame/Settings Panel/Sensitivity Value"),
    ]
    return [obj("Managers", comps=comps),
            obj("Audio", comps=[comp("AudioSource"), comp("AudioManager", audioSource="Audio")]),
            obj("Main Camera", [0, 24, -14], tag="MainCamera", comps=[
                comp("Camera", fieldOfView=60, pixelWidth=1080, pixelHeight=1920), comp("CameraBrain")])]


def start_bots(count, first_index=0):
    bots = []
    for i in range(count):
        x = -3.2 + 1.6 * i
        bots.append(prefab("Bot %d" % (first_index + i), "bot", [x, 16.8, -3.5], rot=[0, 0, 0],
                           overrides={"": {"Bot": {"botState": "idle"}}}))
    return bots


def course_floor(z0, z1, pools, half_width=30):
    """The ground from z0 to z1 with the water pools cut out of it; a pool is (x0, x1, z0, z1) and may span the
    whole width (a lake) or lie along one part of it."""
    objects = []
    for i, (px0, px1, pz0, pz1) in enumerate(pools):
        objects.append(water(round(pz0, 4), round(pz1, 4), width=round(px1 - px0, 4), x=(px0 + px1) / 2,
                             name="Water" if i == 0 else "Water %d" % (i + 1)))
    cuts = sorted({z0, z1} | {z for p in pools for z in p[2:] if z0 < z < z1})
    pieces = 0
    for za, zb in zip(cuts, cuts[1:]):
        wet = sorted((p[0], p[1]) for p in pools if p[2] <= za and p[3] >= zb)
        x = -half_width
        for wx0, wx1 in wet + [(half_width, half_width)]:
            if wx0 > x:
                pieces += 1
                objects.append(ground_piece("Ground" if pieces == 1 else "Ground %d" % pieces, x, wx0, za, zb))
            x = max(x, wx1)
    return objects


def ground_piece(name, x0, x1, z0, z1):
    size = [round(x1 - x0, 4), 8, round(z1 - z0, 4)]
    return obj(name, [(x0 + x1) / 2, GROUND_TOP - 4.0, (z0 + z1) / 2], tag="Ground",
               comps=[mesh("Box", PALETTE["ground"], size), box(size)])


def water(z0, z1, width=60, x=0, name="Water"):
    length = z1 - z0
    return obj(name, [x, WATER_SURFACE, (z0 + z1) / 2], tag="Water", children=[
        obj("Surface", comps=[mesh("Box", PALETTE["water"], [width, 0.2, length], water=True)]),
        obj("Basin", [0, -9, 0], comps=[mesh("Box", [0.75, 0.7, 0.5], [width, 1, length])]),
    ], comps=[box([width, 2, length], center=[0, -1, 0], trigger=True)])


# Ragdolls that land in the zone slide and tumble on, forward for up to some 50 units and a few to the side, before
# the clear shows (4.5 s after the first of them enters). A run-out of the pad's colour catches them there, so the
# bot the camera follows is still on sand at the clear. It starts where the water of a wet line ends (10 past the
# zone's middle) and is wider than the zone by RUN_OUT_MARGIN on each side, within `x_limit` of the course's middle.
PAD_RUN_OUT = 60
RUN_OUT_MARGIN = 5


def landing_zone(z, x=0, size=(16, 40), height=GROUND_TOP, office=None, run_out=PAD_RUN_OUT, x_limit=29.5):
    child = obj("Confetti", active=False, children=[
        obj("Flag %d" % i, [(-5 + 2.5 * i), 2, 0], comps=[mesh("Box", SHIRTS[i % len(SHIRTS)], [0.4, 4, 0.1])])
        for i in range(5)])
    if office:
        child = office
    start, end = 10, size[1] / 2 + run_out
    x0 = max(x - size[0] / 2 - RUN_OUT_MARGIN, -x_limit) - x
    x1 = min(x + size[0] / 2 + RUN_OUT_MARGIN, x_limit) - x
    return obj("Landing Zone", [x, height + 1.2, z], tag="LandTrigger", comps=[
        box([size[0], 2.4, size[1]], trigger=True)], children=[
        child,
        obj("Pad", [0, -1.18, 0], comps=[mesh("Box", PALETTE["landing"], [size[0], 0.1, size[1]])]),
        obj("Run-out", [round((x0 + x1) / 2, 4), -1.2, (start + end) / 2],
            comps=[mesh("Box", PALETTE["landing"], [round(x1 - x0, 4), 0.06, end - start])]),
        obj("Ring", [0, -1.12, 0], comps=[mesh("Box", PALETTE["target"], [size[0] * 0.5, 0.1, size[1] * 0.5])]),
    ])


def booster(name, pos):
    return obj(name, pos, comps=[comp("BoosterTrigger"), box([8, 6, 2], trigger=True)], children=[
        obj("Frame", children=[  # a hoop to fly through: four solid bars round a faint pane
            obj("Top", [0, 2.8, 0], comps=[mesh("Box", PALETTE["pad"], [8, 0.4, 0.4])]),
            obj("Bottom", [0, -2.8, 0], comps=[mesh("Box", PALETTE["pad"], [8, 0.4, 0.4])]),
            obj("Left", [-3.8, 0, 0], comps=[mesh("Box", PALETTE["pad"], [0.4, 5.2, 0.4])]),
            obj("Right", [3.8, 0, 0], comps=[mesh("Box", PALETTE["pad"], [0.4, 5.2, 0.4])]),
            obj("Pane", comps=[mesh("Box", PALETTE["pad"] + [0.22], [7.2, 5.2, 0.1])])])])


def glass(name, pos, pieces=6):
    piece_objs = []
    for i in range(pieces):
        px, py = -2.25 + 1.5 * (i % 4), -1.5 + 3 * (i // 4)
        piece_objs.append(obj("Piece %d" % i, [px, py, 0], comps=[
            mesh("Box", PALETTE["glass"], [1.4, 2.8, 0.12]), comp("RigidBody", mass=0.3, isKinematic=True),
            box([1.4, 2.8, 0.12], trigger=True)]))
    return obj(name, pos, comps=[
        mesh("Box", PALETTE["glass"], [6, 6, 0.15]), box([6, 6, 1], trigger=True),
        comp("BreakableGlass", target="%s/Shattered" % name,
             rbs=["%s/Shattered/Piece %d" % (name, i) for i in range(pieces)]),
    ], children=[obj("Shattered", active=False, children=piece_objs)])


def obstacle(name, pos, size):
    return obj(name, pos, comps=[mesh("Box", PALETTE["obstacle"], size), box(size), comp("Obstacle")])


def stack(name, pos, bot_name):
    return obj(name, pos, comps=[
        comp("StackTrigger", stackyBot="%s/%s" % (name, bot_name), standingPlatform="%s/Platform" % name),
        box([7, 6, 5], trigger=True)], children=[
        obj("Platform", [0, -1.2, 0], comps=[mesh("Cylinder", PALETTE["platform"], [2.4, 0.3, 2.4])], children=[
            obj("Sparkle", active=False, comps=[mesh("Sphere", [1, 0.9, 0.3, 0.8], [0.6, 0.6, 0.6])])]),
        prefab(bot_name, "bot", [0, -1.05, 0], rot=[0, 180, 0], overrides={"": {
            "Bot": {"botState": "wandering", "overrideDefaultAnimations": False}}}),
    ])


def stacky_bot(root_path):
    # Seated upright and facing the flight: the bot rig is y-up, so no half turn about z.
    return comp("StackyBot", bot=root_path, rb=root_path, jumpDuration=1.0, curve=[[0, 0], [0.5, 2.5], [1, 0]],
                finalRotation=[0, 0, 0])


def audio_trigger(name, pos, cue, target=None):
    fields = {"audioID": cue}
    if target:
        fields["target"] = target
    return obj(name, pos, comps=[comp("AudioTrigger", **fields), box([12, 12, 2], trigger=True)])


def destination(name, pos):
    return obj(name, pos, comps=[comp("DestinationTrigger"), box([14, 30, 3], trigger=True)])


def simulate_release(strength, boosts=(), boost_time=0.0, mass=5.0, destination_z=None, pull=1.0):
    """The vehicle's flight step by step (fixed steps of scaled time): the z where it releases its bots."""
    y, z, vy, vz, g, t, used, boosting, gravity_on = 18.0, 0.0, 0.55 * strength * pull, float(strength), 9.81 / 1.5, 0.0, 0.0, False, True
    pads = sorted(boosts)
    locked = False
    while t < 60:
        dt = 0.02
        if pads and z >= pads[0]:
            pads.pop(0)
            boosting = True
        if boosting:
            vz += 50.0 / mass * dt
            used += dt
            if used >= boost_time:
                boosting = False
        if destination_z is not None and z >= destination_z:
            gravity_on, g, destination_z = True, 9.81, None
        if gravity_on:
            vy -= g * dt
        y += vy * dt
        z += vz * dt
        t += dt
        if not locked and y >= 42:
            locked, vy, gravity_on = True, 0.0, False
        if t >= 2 and y <= 15:
            return z
    return z


def flight_y(z, strength, pull=1.0):
    """Height of the vehicle over z on a plain flight (weakened gravity, no boost)."""
    vz, vy, g = strength, 0.55 * strength * pull, 9.81 / 1.5
    t = z / vz
    return 18 + vy * t - 0.5 * g * t * t


def scenery(z_end, pools=()):
    """Trees along both sides of the course, on dry ground only: none stands in a pool (x0, x1, z0, z1)."""
    crown = 1.6
    trees = []
    for i in range(int(z_end / 25)):
        for side in (-1, 1):
            x = side * (14 + (i * 7) % 9)
            z = 10 + i * 25 + side * 6
            if any(x0 - crown <= x <= x1 + crown and z0 - crown <= z <= z1 + crown for x0, x1, z0, z1 in pools):
                continue
            trees.append(obj("Tree %d%s" % (i, "L" if side < 0 else "R"), [x, GROUND_TOP, z], children=[
                obj("Trunk", [0, 1.5, 0], comps=[mesh("Cylinder", PALETTE["post"], [0.6, 3, 0.6])]),
                obj("Crown", [0, 4, 0], comps=[mesh("Sphere", [0.25, 0.55, 0.25], [3.2, 3.2, 3.2])])]))
    return obj("Scenery", children=trees)


# ----------------------------------------------------------------------------------------------------------
# Levels


def level(name, number_text, strength, course, land_z=None, boost_time=0.6, idle_bots=3, seats=None, water_range=None,
          first=False, land_x=0, office=None, ceiling=False, pickups=None, extra=None, boosts=(), destination_z=None,
          pools=(), zone_size=(16, 40), run_out=PAD_RUN_OUT, x_limit=29.5):
    if land_z is None:
        # Ragdolls reach the ground some 25 units past the release and slide on; the zone catches them there.
        land_z = simulate_release(strength, boosts, boost_time, destination_z=destination_z) + 40
    stacks = [c for c in course if c.get("_stack")]
    seats = seats or (idle_bots + len(stacks))
    bots = start_bots(idle_bots)
    bot_roots = ["Bot %d" % i for i in range(idle_bots)]
    objects = managers(bot_roots, pickups)
    objects += [cameras(max(seats, 1)), vehicle(strength, boost_time, seats), slingshot(),
                solid_box("Start Deck", [0, 16.3, -3.5], [9, 1, 2.4], PALETTE["deck"])]
    objects += bots
    for c in course:
        c = dict(c)
        c.pop("_stack", None)
        objects.append(c)
    pools = list(pools)
    if water_range:
        pools.append((-30, 30) + tuple(water_range))
    objects += course_floor(-40, land_z + 90, pools)
    objects.append(landing_zone(land_z, land_x, size=zone_size, office=office, run_out=run_out, x_limit=x_limit))
    objects.append(scenery(land_z + 40, pools))
    if ceiling:
        objects.append(obj("Ceiling", [0, LOCK_HEIGHT + 6, 80], comps=[mesh("Box", PALETTE["ceiling"] + [0.35], [30, 0.5, 120])]))
    objects += extra or []
    objects += canvases(number_text, first)
    if pickups:
        objects.append(coin_canvas())
    return {"name": name, "objects": objects}


def stack_at(name, z, strength, x=0):
    s = stack(name, [x, flight_y(z, strength) - 0.5, z], "Stacky Bot")
    s["_stack"] = True
    s["children"][1]["components"] = [stacky_bot(name + "/Stacky Bot")]
    return s


CATEGORIES = [  # selector flag, parts field, selector field, key colour of its parts
    ("Hair", "Hairs", "HairUI"), ("Hat", "Hats", "HatUI"), ("Acessories1", "Acessories1", "Acessories1UI"),
    ("Acessories2", "Acessories2", "Acessories2UI"), ("Acessories3", "Acessories3", "Acessories3UI"),
    ("Gloves", "Gloves", "GlovesUI"), ("Shirts", "Shirts", "ShirtsUI"), ("Bottoms", "Bottoms", "BottomsUI"),
    ("Shoes", "Shoes", "ShoesUI"), ("SkinColor", None, "SkinUI"),
]
PART_SHAPES = {  # where each category's parts sit on the character, and their shape
    "Hairs": ([0, 2.05, 0], "Sphere", [0.5, 0.25, 0.5]), "Hats": ([0, 2.3, 0], "Cylinder", [0.5, 0.3, 0.5]),
    "Acessories1": ([0, 1.85, 0.22], "Box", [0.35, 0.08, 0.05]), "Acessories2": ([0.3, 1.3, 0.15], "Sphere", [0.15, 0.15, 0.15]),
    "Acessories3": ([0, 1.45, -0.2], "Box", [0.4, 0.5, 0.15]), "Gloves": ([0.42, 0.95, 0], "Sphere", [0.15, 0.15, 0.15]),
    "Shirts": ([0, 1.35, 0], "Box", [0.55, 0.55, 0.32]), "Bottoms": ([0, 0.8, 0], "Box", [0.45, 0.35, 0.3]),
    "Shoes": ([0, 0.08, 0.05], "Box", [0.45, 0.12, 0.35]),
}


# Far enough back that the whole character (2.5 units tall) fills the right half of the screen, beside the
# selector column, and outside every part of it.
STYLE_CAMERA_POSITION = [0.8, 1.3, 7.5]
STYLE_CAMERA_ROTATION = [3, 180, 0]


def customization_scene():
    parts_objs, script_fields = [], {}
    for i, (_flag, parts, selector) in enumerate(CATEGORIES):
        script_fields[selector] = "Selectors/" + selector
        if not parts:
            continue
        pos, shape, size = PART_SHAPES[parts]
        group = []
        for k in range(3):
            group.append(obj("%s %d" % (parts, k), pos, active=False,
                             comps=[mesh(shape, SHIRTS[(i + k) % len(SHIRTS)], size)]))
        parts_objs.append(obj(parts, children=group))
        script_fields[parts] = ["Character/%s/%s %d" % (parts, parts, k) for k in range(3)]
    body = obj("Body", [0, 1.1, 0], comps=[mesh("Capsule", SKIN, [0.6, 2.0, 0.6])])
    character = obj("Character", [0, 0, 0], rot=[0, 180, 0], comps=[
        comp("CustomizeScript", BodyObject="Character/Body",
             SkinMaterials=[{"name": "Light", "color": [0.96, 0.8, 0.66]}, {"name": "Tan", "color": [0.8, 0.6, 0.42]},
                            {"name": "Brown", "color": [0.55, 0.38, 0.25]}, {"name": "Blue", "color": [0.45, 0.6, 0.95]}],
             **script_fields)], children=[body] + parts_objs)
    selectors = [obj(selector, comps=[comp("CustomizeID", myreference="Character", **{flag: True})])
                 for flag, _parts, selector in CATEGORIES]
    # The ten selectors in a column on the left; the camera frames the whole character on the right.
    rows = []
    for i, (flag, _parts, selector) in enumerate(CATEGORIES):
        y = 0.8 - i * 0.066
        name = flag.replace("Acessories", "Accessory ").replace("SkinColor", "Skin")
        rows += [label(name + " Label", name, (0.255, y), (280, 70), 36),
                 button(name + " Previous", "<", (0.07, y), (110, 90), "Selectors/" + selector, "CustomizeID", "_Previous",
                        [0.3, 0.35, 0.5, 1], font=44),
                 button(name + " Next", ">", (0.44, y), (110, 90), "Selectors/" + selector, "CustomizeID", "_Next",
                        [0.3, 0.35, 0.5, 1], font=44)]
    play = obj("Play Button", comps=[
        ui_rect((0.5, 0.06), (420, 140)), comp("UIImage", color=[0.2, 0.75, 0.35, 1]),
        # PLAY goes back to the level STYLE was pressed on (the E key still leads to the example scene).
        comp("Button", onClick=[{"target": "Canvas/Play Button", "component": "StyleTrip", "operation": "Return"}]),
        comp("StyleTrip")], children=[label("Label", "PLAY", (0.5, 0.5), (420, 140), 60)])
    canvas = obj("Canvas", comps=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
        label("Title", "Style your bot", (0.5, 0.92), (1000, 140), 80),
        panel("Selector Column", (0.255, 0.503), (520, 1330), [0.1, 0.12, 0.18, 0.55], [])] + rows + [play])
    return {"name": "Customization", "objects": [
        obj("Main Camera", STYLE_CAMERA_POSITION, rot=STYLE_CAMERA_ROTATION, tag="MainCamera",
            comps=[comp("Camera", fieldOfView=40)]),
        obj("Floor", [0, -0.05, 0], comps=[mesh("Cylinder", PALETTE["deck"], [3, 0.1, 3])]),
        character, obj("Selectors", children=selectors), canvas]}


def pickups_row(z0, strength, count=4, step=8, x=0):
    out = []
    for i in range(count):
        z = z0 + i * step
        out.append(obj("Pickup %d" % i, [x, flight_y(z, strength), z], comps=[
            comp("PickUp"), box([4, 4, 2], trigger=True)], children=[
            obj("Gem", rot=[0, 45, 45], comps=[mesh("Box", [0.3, 0.95, 0.5], [0.9, 0.9, 0.9])])]))
    return out


def coin_canvas(icons=3):
    icon_objs = [obj("Icon %d" % i, active=False, comps=[
        ui_rect((0.5, 0.5), (70, 70)), comp("UIImage", color=[0.3, 0.95, 0.5, 1]),
        comp("Coin", finalPosition="Canvas Coins/Coin Target")]) for i in range(icons)]
    return obj("Canvas Coins", comps=[comp("Canvas", referenceResolution=[1080, 1920], sortingOrder=2)], children=[
        obj("Coin Target", comps=[ui_rect((0.88, 0.95), (90, 90)), comp("UIImage", color=[0.3, 0.95, 0.5, 0.9])]),
    ] + icon_objs)


def gate_with_door(name, pos):
    """A swinging door beside the course that opens on a timer: a door mechanism and two timed switches."""
    return obj(name, pos, children=[
        obj("Frame", comps=[mesh("Box", PALETTE["post"], [0.4, 8, 0.4], [-2, 4, 0])]),
        # The opener rides the hinge, so each frame turns the door a further step open; the timer switches it on.
        obj("Hinge", [-2, 0, 0], children=[
            obj("Leaf", [2, 4, 0], comps=[mesh("Box", [0.7, 0.5, 0.3], [4, 8, 0.3])]),
            obj("Opener", active=False, comps=[comp("DoorMechanism", Door="%s/Hinge" % name, doorPosOpen=[0, -100, 0],
                                                    doorPosClose=[0, 0, 0], rotSpeed=1.5, doorMechBool=True)])]),
        obj("Lamp", [2.5, 8.5, 0], active=False, comps=[mesh("Sphere", [1, 0.9, 0.3], [0.8, 0.8, 0.8])]),
        obj("Timers", comps=[comp("AutoActivator", target="%s/Lamp" % name, activationDelay=3.0),
                             comp("AutoActivator", target="%s/Hinge/Opener" % name, activationDelay=3.0),
                             comp("AutoDeactivator", target="%s/Banner" % name, deactivationDelay=6.0)]),
        obj("Banner", [0, 9, 0], comps=[mesh("Box", [0.95, 0.35, 0.35], [6, 1, 0.2])]),
    ])


def worker(name, pos, state):
    """An office worker: a bot figure without physics, driven by its animator."""
    rig = bot_prefab()["object"]["children"][0]

    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
        o["children"] = [strip(c) for c in o.get("children", []) if c["name"] != "Sensor"]
        return o
    return obj(name, pos, rot=[0, 180, 0], comps=[
        comp("Animator", controller="BotRig"),
        comp("AnimationActivator", animator="Office/Workers/" + name, animationState=state),
    ], children=[strip(rig)])


OFFICE_LENGTH = 70
OFFICE_WIDTH = 24
OFFICE_BEHIND_RELEASE = 12  # the office floor starts this far before the release


def office(floor_z0, length=OFFICE_LENGTH):
    """The office on its raised floor: workers, chairs and the controller that the landing zone shows."""
    chairs = []
    for i in range(4):
        chairs.append(obj("Chair %d" % i, [-4.5 + 3 * i, OFFICE_FLOOR + 0.5, floor_z0 + 38], rot=[0, 180, 0], comps=[
            mesh("Box", [0.25, 0.3, 0.45], [1.0, 0.15, 1.0])], children=[
            obj("Back", [0, 0.6, -0.45], comps=[mesh("Box", [0.25, 0.3, 0.45], [1.0, 1.1, 0.12])])]))
    desks = [solid_box("Desk %d" % i, [-4.5 + 3 * i, OFFICE_FLOOR + 0.45, floor_z0 + 40.6], [2.2, 0.9, 1.2], [0.75, 0.6, 0.4])
             for i in range(4)]
    workers = [worker("Worker %d" % i, [-7 + 14 * i, OFFICE_FLOOR, floor_z0 + 44], "Typing") for i in range(2)]
    return obj("Office", children=[
        obj("Floor", [0, OFFICE_FLOOR - 1.5, floor_z0 + length / 2], tag="Ground", comps=[
            mesh("Box", [0.82, 0.8, 0.76], [OFFICE_WIDTH, 3, length]), box([OFFICE_WIDTH, 3, length])]),
        solid_box("Back Wall", [0, OFFICE_FLOOR + 4, floor_z0 + length], [OFFICE_WIDTH, 8, 1], [0.9, 0.88, 0.8]),
        solid_box("Wall L", [-OFFICE_WIDTH // 2, OFFICE_FLOOR + 2, floor_z0 + length / 2], [0.5, 4, length], [0.9, 0.88, 0.8]),
        solid_box("Wall R", [OFFICE_WIDTH // 2, OFFICE_FLOOR + 2, floor_z0 + length / 2], [0.5, 4, length], [0.9, 0.88, 0.8]),
        obj("Chairs", children=chairs), obj("Desks", children=desks), obj("Workers", children=workers),
    ])


def office_level(name, strength, idle_bots=3, course=(), **options):
    rz = simulate_release(strength, options.get("boosts", ()), options.get("boost_time", 0.6))
    land_z = rz + 20
    # In the office the run-out ends at the walls.
    back_wall = rz - OFFICE_BEHIND_RELEASE + OFFICE_LENGTH - 0.5
    run_out = back_wall - (land_z + options.get("zone_size", (16, 40))[1] / 2)
    data = level(name, name, strength, list(course), land_z=land_z, idle_bots=idle_bots, run_out=run_out,
                 x_limit=OFFICE_WIDTH / 2 - 0.25, **options)
    objs = data["objects"]
    zone = next(o for o in objs if o["name"] == "Landing Zone")
    # The office controller is the landing zone's first child: the first bot in shows it.
    controller = obj("Office Controller", active=False, comps=[comp("OfficeScene",
        officeBotAnimators=["Office/Workers/Worker %d" % i for i in range(2)],
        playerBots=["Bot %d" % i for i in range(idle_bots)],
        targetChairs=["Office/Chairs/Chair %d/Seat" % i for i in range(4)])])
    zone["children"][0] = controller
    zone["position"][1] = OFFICE_FLOOR + 1.2
    for o in objs:
        if o.get("prefab") == "bot":
            o["components"] = [comp("HandleOfficeTimeSituation", bot=o["name"], rb=o["name"] + "/Armature/Hips",
                                    curve=[[0, 0], [0.5, 1.2], [1, 0]], jumpDuration=1.0)]
    objs.append(office(rz - OFFICE_BEHIND_RELEASE))
    for c in objs[-1]["children"][4]["children"]:
        c["children"].append(obj("Seat", [0, 0.1, 0]))
    return data


def boot_scene():
    return {"name": "Boot", "objects": [
        obj("Boot", comps=[comp("init")]),
        obj("Main Camera", [0, 5, -10], tag="MainCamera", comps=[comp("Camera")]),
    ]}


# The level loop, easiest first. Each row: the launch strength, the landing zone (the side it lies on, the distance
# of its near edge from the straight line, its width and its length along the flight), the bots that start beside
# the vehicle, and the course in order of flight. From the third level on the zone lies off the straight line and
# something waits on that line (water under it or an obstacle across it), so a throw must be steered to clear; the
# zone moves out, narrows and shortens along the list.
#   ("pad", x, z)          boost pad on the flight line        ("glass", x, z)        pane to fly through
#   ("rock", x, z[, w])    obstacle across the flight line     ("stack", x, z)        platform with a bot to pick up
#   ("pickups", x, z)      a row of gems from z on             ("cheer", x, z)        audio trigger
#   ("gate", z)            timed gate and door beside the course
#   ("lake", z0, z1)       water the whole width across        ("wet line",)          water under the straight line
#   ("lock", z)            a ceiling flight: the vehicle locks at the lock height until the destination at z
#   ("office",)            the level ends in the office
LEVELS = [
    dict(strength=26, zone=(0, -8, 16, 30), first=True),
    dict(strength=28, zone=(0, -6, 12, 46), items=[("pad", 0, 40), ("cheer", 0, 70), ("lake", 40, 130)]),
    dict(strength=28, zone=(-1, 1.6, 9, 46), items=[("cheer", 0, 40), ("rock", 0, 70, 1.0)]),
    dict(strength=40, zone=(1, 3.4, 5, 26), items=[("pad", 0, 30), ("glass", 0, 110), ("lock", 140), ("wet line",)]),
    dict(strength=30, zone=(-1, 3.3, 5.5, 26), bots=1, items=[("stack", 2.0, 40), ("stack", -1.0, 75), ("wet line",)]),
    dict(strength=30, zone=(-1, 3.1, 7.5, 40), items=[("cheer", 0, 30), ("rock", 0, 75, 1.0), ("wet line",)]),
    dict(strength=26, zone=(1, 2.8, 5, 26), bots=2,
         items=[("stack", 2.0, 50), ("rock", 0, 75, 1.4), ("glass", 2.0, 95), ("office",)]),
    dict(strength=28, zone=(1, 3.5, 5.5, 28), items=[("pad", 0, 35), ("gate", 60), ("lake", 30, 110), ("wet line",)]),
    dict(strength=28, zone=(-1, 3.0, 7.5, 30), bots=2,
         items=[("pad", 0, 35), ("stack", -1.5, 60), ("pickups", 0, 18), ("wet line",)]),
    dict(strength=30, zone=(-1, 3.2, 6, 38), items=[("pickups", -1, 20), ("rock", 0, 75, 1.2), ("wet line",)]),
    dict(strength=28, zone=(1, 3.0, 10, 56), bots=2, items=[("stack", 1.5, 45), ("glass", 0, 80), ("wet line",)]),
    dict(strength=30, zone=(1, 3.3, 8, 44), items=[("glass", 0, 60), ("wet line",)]),
    dict(strength=28, zone=(1, 2.6, 6, 40), items=[("rock", 0, 50, 2.0), ("glass", 1.5, 70), ("gate", 50)]),
    dict(strength=28, zone=(-1, 3.0, 4, 24), items=[("rock", 0, 60), ("office",)]),
    dict(strength=28, zone=(-1, 2.8, 3.5, 22), items=[("pickups", 0, 20), ("rock", 0, 55, 2.0), ("office",)]),
    dict(strength=32, zone=(1, 3.5, 4, 30),
         items=[("glass", 2, 60), ("lake", 30, 90), ("rock", 0, 110), ("wet line",)]),
    dict(strength=30, zone=(1, 3.4, 3.5, 26), items=[("pad", 2.0, 40), ("rock", 0, 50, 2.0), ("wet line",)]),
    dict(strength=40, zone=(-1, 3.6, 3.5, 26),
         items=[("rock", 0, 45, 1.6), ("cheer", 0, 60), ("glass", -2, 120), ("lock", 150), ("wet line",)]),
    dict(strength=30, zone=(-1, 3.6, 3.5, 24), bots=2,
         items=[("rock", 0, 45, 2.2), ("stack", -2.0, 60), ("gate", 70), ("wet line",)]),
    dict(strength=40, zone=(1, 3.8, 3, 20),
         items=[("pad", 0, 30), ("rock", 0, 50, 2.0), ("cheer", 0, 80), ("lock", 140), ("wet line",)]),
]
WET_LINE = 1.6  # half the width of the water under the straight line: both rows of seats land in it


def gate_side(zone_x):
    """The timed gate stands beside the course, on the side away from the landing zone."""
    return -9 if zone_x >= 0 else 9


def loop_level(number, row):
    """One level of the loop from its row of the table."""
    s = row["strength"]
    side, near, zone_w, zone_l = row["zone"]
    zone_x = side * (near + zone_w / 2)
    items = row.get("items", [])
    kinds = [i[0] for i in items]
    boosts = [i[2] for i in items if i[0] == "pad"]
    lock = next((i[1] for i in items if i[0] == "lock"), None)
    course, pools, pickups = [], [], False
    counts = {}

    def named(kind):
        counts[kind] = counts.get(kind, 0) + 1
        return "%s %d" % (kind, counts[kind])
    for item in items:
        kind = item[0]
        if kind == "pad":
            course.append(booster(named("Boost Pad"), [item[1], flight_y(item[2], s), item[2]]))
        elif kind == "glass":
            y = LOCK_HEIGHT + 0.5 if lock is not None and item[2] > 60 else flight_y(item[2], s)
            course.append(glass(named("Glass"), [item[1], y, item[2]]))
        elif kind == "rock":
            width = item[3] if len(item) > 3 else 1.6
            course.append(obstacle(named("Rock"), [item[1], flight_y(item[2], s), item[2]], [width, 10, 1.6]))
        elif kind == "stack":
            course.append(stack_at(named("Stack"), item[2], s, x=item[1]))
        elif kind == "pickups":
            course += pickups_row(item[2], s, x=item[1])
            pickups = True
        elif kind == "cheer":
            course.append(audio_trigger(named("Cheer Gate"), [item[1], flight_y(item[2], s), item[2]], 10))
        elif kind == "gate":
            course.append(gate_with_door("Gate", [gate_side(zone_x), GROUND_TOP, item[1]]))
        elif kind == "lake":
            pools.append((-30, 30, item[1], item[2]))
        elif kind == "lock":
            course.append(destination("Destination", [0, LOCK_HEIGHT, item[1]]))
    name = "Level %d" % number
    options = dict(boosts=boosts, idle_bots=row.get("bots", 3), land_x=zone_x, zone_size=(zone_w, zone_l),
                   ceiling=lock is not None, destination_z=lock, pickups=pickups or None)
    if "office" in kinds:
        options.pop("destination_z")
        return office_level(name, s, course=course, **options)
    release_z = simulate_release(s, boosts, 0.6, destination_z=lock)
    land_z = release_z + 40
    if "wet line" in kinds:
        # A strip of water along the straight line where the ragdolls of an unsteered throw come down: that throw
        # sinks. Ragdolls roll on sideways and forward for a few units after they land, so the zone keeps ground
        # between itself and the water, and the water ends a little past the zone's middle.
        assert near - WET_LINE >= 1.4, "%s: the landing zone lies too close to the water" % name
        pools.append((-WET_LINE, WET_LINE, release_z + 5, land_z + 10))
    return level(name, name, s, course, land_z=land_z, first=number == 1, pools=pools, **options)


def main():
    write_json(os.path.join(ASSETS, "prefabs", "bot.json"), bot_prefab())
    levels = [("level%02d.json" % (i + 1), loop_level(i + 1, row)) for i, row in enumerate(LEVELS)]
    s = 28
    levels.append(("customization.json", customization_scene()))
    levels.append(("game_scene_example.json", level("GameSceneExample", "Bonus Level", s, [
        booster("Boost Pad 1", [0, flight_y(45, s), 45]),
        glass("Glass 1", [0, flight_y(75, s), 75]),
    ], boosts=[45])))
    build = ["scenes/boot.json"] + ["scenes/" + f for f, _ in levels]
    for f, data in levels:
        write_json(os.path.join(ASSETS, "scenes", f), data)
    write_json(os.path.join(ASSETS, "scenes", "boot.json"), boot_scene())
    write_json(os.path.join(ASSETS, "build_list.json"), {"scenes": build})


if __name__ == "__main__":
    main()
