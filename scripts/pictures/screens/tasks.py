"""The collect task's pictures: the step marks of its ladder ("TaskAtlas": a done step and an open one,
white-rimmed so that the current step's yellow tint rings it) and the task item's big picture of the
opening tip ("Images/Tasks/{Icon}_Big")."""

from .. import icons as I
from .. import shapes as S
from .. import style as St


def done(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), St.GREEN, glint=False)
    I.check(pen, w / 2, h / 2 + 1, w * 0.5, St.WHITE)


def open_step(pen, w, h):
    pen.body(S.circle(w / 2, h / 2, w * 0.44), (240, 240, 240), glint=False, ink=(150, 150, 150))
    pen.fill(S.circle(w / 2, h / 2, w * 0.3), St.WHITE)


def draw(book):
    atlas = book.atlas("SpriteAtlas/TaskAtlas")
    atlas.add("Task_105", I.picture(64, 64, done))
    atlas.add("Task_106", I.picture(64, 64, open_step))
    book.sprite("Images/Tasks/Task_Flower_Big", I.picture(240, 240, lambda pen, w, h: I.tulip(
        pen, w / 2, h / 2, w * 0.9)), "Task_Flower_Big")
