"""The driver figure: a farmer in a kurta and turban, made of primitives
and sitting in his rest pose (the bones' rest rotations are all identity,
so the offsets below are the pose). The Animator knows the bones; the
CharacterManager puts him on the seat and pins hands and feet to the
tractor's wheel and pedals in the IK pass."""

from cgen import node, part, segment, write

SKIN, KURTA, TROUSERS = "Skin", "Kurta", "Trousers"


def arm(side):
    s = -1 if side == "Left" else 1
    elbow = [0.03 * s, -0.2, 0.18]
    wrist = [0.0, 0.05, 0.25]
    hand = node(pos=wrist, parts=[
        part("roundedBox", SKIN, pos=[0, 0, 0.045], size=[0.05, 0.09, 0.1], radius=0.02, segments=2),
        part("roundedBox", SKIN, pos=[-0.02 * s, 0.02, 0.02], rot=[0, 0, 30 * s], size=[0.022, 0.05, 0.03],
             radius=0.01, segments=2),
    ])
    lower = node(pos=elbow, parts=[
        segment("capsule", KURTA, [0, 0, 0], [0, 0.035, 0.17], radius=0.043, segments=12, rings=4),
        segment("capsule", SKIN, [0, 0.035, 0.17], wrist, radius=0.034, segments=12, rings=4),
    ], children={side + "Hand": hand})
    upper = node(pos=[0.21 * s, 0.24, -0.02], parts=[
        part("sphere", KURTA, radius=0.06, segments=14, rings=8),
        segment("capsule", KURTA, [0, 0, 0], elbow, radius=0.05, segments=12, rings=4),
    ], children={side + "LowerArm": lower})
    return upper


def leg(side):
    s = -1 if side == "Left" else 1
    knee = [0.0, 0.04, 0.42]
    ankle = [0.0, -0.42, 0.05]
    foot = node(pos=ankle, parts=[
        part("roundedBox", "Shoes", pos=[0, -0.035, 0.07], size=[0.1, 0.08, 0.25], radius=0.03, segments=2),
    ])
    lower = node(pos=knee, parts=[
        segment("capsule", TROUSERS, [0, 0, 0], ankle, radius=0.058, segments=12, rings=4),
    ], children={side + "Foot": foot})
    upper = node(pos=[0.1 * s, -0.02, 0.02], parts=[
        segment("capsule", TROUSERS, [0, 0, 0], knee, radius=0.075, segments=12, rings=4),
    ], children={side + "LowerLeg": lower})
    return upper


def head():
    return node(pos=[0, 0.08, 0.01], parts=[
        part("sphere", SKIN, pos=[0, 0.1, 0.0], scale=[0.9, 1.05, 1.0], radius=0.11, segments=20, rings=12),
        part("sphere", "Turban", pos=[0, 0.175, -0.01], scale=[1.0, 0.72, 1.06], radius=0.128, segments=20, rings=10),
        part("torus", "Turban", pos=[0, 0.14, -0.005], scale=[1.0, 1.0, 1.08], radius=0.105, thickness=0.032,
             segments=24, sides=8),
        part("sphere", "Turban", pos=[0.0, 0.24, 0.02], radius=0.045, segments=12, rings=6),
        part("sphere", "Eye", pos=[-0.04, 0.115, 0.094], radius=0.014, segments=8, rings=4),
        part("sphere", "Eye", pos=[0.04, 0.115, 0.094], radius=0.014, segments=8, rings=4),
        part("roundedBox", SKIN, pos=[0, 0.085, 0.105], size=[0.026, 0.045, 0.035], radius=0.01, segments=2),
        part("roundedBox", "Hair", pos=[0, 0.055, 0.1], rot=[0, 0, 0], size=[0.1, 0.018, 0.025], radius=0.008,
             segments=2),
        part("sphere", SKIN, pos=[-0.1, 0.1, 0.0], scale=[0.4, 1.0, 0.7], radius=0.03, segments=8, rings=4),
        part("sphere", SKIN, pos=[0.1, 0.1, 0.0], scale=[0.4, 1.0, 0.7], radius=0.03, segments=8, rings=4),
    ])


def driver():
    neck = node(pos=[0, 0.3, -0.02], parts=[
        part("cylinder", SKIN, pos=[0, 0.04, 0], radius=0.05, height=0.1, segments=12),
    ], children={"Head": head()})
    chest = node(pos=[0, 0.2, 0], parts=[
        part("roundedBox", KURTA, pos=[0, 0.13, -0.02], size=[0.4, 0.3, 0.24], radius=0.07, segments=3),
        part("roundedBox", KURTA, pos=[0, 0.02, 0.0], size=[0.02, 0.18, 0.01], radius=0.004, segments=1,
             scale=[1, 1, 1]),
    ], children={"Neck": neck, "LeftUpperArm": arm("Left"), "RightUpperArm": arm("Right")})
    spine = node(pos=[0, 0.1, 0], parts=[
        part("roundedBox", KURTA, pos=[0, 0.06, -0.01], size=[0.34, 0.22, 0.22], radius=0.07, segments=3),
    ], children={"Chest": chest})
    hips = node(pos=[0, 0.09, 0], parts=[
        part("roundedBox", TROUSERS, pos=[0, 0, 0.0], size=[0.34, 0.16, 0.26], radius=0.06, segments=3),
        part("roundedBox", KURTA, pos=[0, 0.06, 0.0], size=[0.35, 0.08, 0.27], radius=0.03, segments=2),
    ], children={"Spine": spine, "LeftUpperLeg": leg("Left"), "RightUpperLeg": leg("Right")})

    H = "Hips"
    C = H + "/Spine/Chest"
    bones = {
        "hips": H, "spine": H + "/Spine", "chest": C, "neck": C + "/Neck", "head": C + "/Neck/Head",
        "leftUpperArm": C + "/LeftUpperArm", "leftLowerArm": C + "/LeftUpperArm/LeftLowerArm",
        "leftHand": C + "/LeftUpperArm/LeftLowerArm/LeftHand",
        "rightUpperArm": C + "/RightUpperArm", "rightLowerArm": C + "/RightUpperArm/RightLowerArm",
        "rightHand": C + "/RightUpperArm/RightLowerArm/RightHand",
        "leftUpperLeg": H + "/LeftUpperLeg", "leftLowerLeg": H + "/LeftUpperLeg/LeftLowerLeg",
        "leftFoot": H + "/LeftUpperLeg/LeftLowerLeg/LeftFoot",
        "rightUpperLeg": H + "/RightUpperLeg", "rightLowerLeg": H + "/RightUpperLeg/RightLowerLeg",
        "rightFoot": H + "/RightUpperLeg/RightLowerLeg/RightFoot",
    }
    return node(components={"Animator": bones, "CharacterManager": {}}, children={"Hips": hips})


def main():
    write("characters/driver.json", {"templates": {"Driver": driver()}},
          "The driver figure, sitting; its root goes on the tractor's seat marker.\n"
          "Generated by tools/gen_driver.py.")


if __name__ == "__main__":
    main()
