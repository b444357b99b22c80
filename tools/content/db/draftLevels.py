#!/usr/bin/env python3
"""Drafts the level files of content/levels/ from the lexicon with a fixed seed.

Each pack below is a list of scenes: a backdrop, the words that belong together in it and the
captions that say what those words share, so any level drawn from a scene fits its caption. The
levels of a pack take the scenes in turn, each as often as it has captions. A level may also be
given whole (its words fixed), for a level the game's tutorial or tests rely on.

The draft holds the rules the content check enforces on variety and difficulty: tiles a level grow
from the pack's first level to its last, a word is in at most a fifth of its pack's levels, no
level's words all come back in another level anywhere in the game, pairs of levels sharing three
words and differing by at most two each stay under the check's cap, no two levels differ by a single word, confusable pictures never
meet, and summer things stay off snow and winter things off the summer backdrops. In pack 1 it
prefers short words of open syllables.

The draft is a starting point: the committed files are the source of the game and may be edited by
hand afterwards. Running this again overwrites the level files of the packs it is given, so name
them:  python3 tools/content/db/draftLevels.py content 1 5 ...
"""
import random
import re
import sys
from pathlib import Path

NEAR_PAIRS_CAP = 6  # ContentLimits::maxNearPairs
SHARE_OF_LEVELS = 5  # a word in at most a fifth of a pack's levels
TRIES = 8
SNOW = {"snow"}
SUMMER_BACKDROPS = {"garden", "meadow", "beach", "forest", "savanna"}

# Per pack: (tiles at the first and last level, scenes, fixed levels by number).
# A scene: (backdrop, words it draws from, captions in order).
PACKS = {
    1: ((7, 11), [
        ("table", "груша яблоко лимон персик вишня банан киви виноград клубника апельсин арбуз дыня "
                  "манго",
         ["Ваза", "Рынок", "Прилавок", "Компот", "Фрукты", "Корзинка", "Полдник", "Витамины",
          "Ярмарка", "Фруктовый салат"]),
        ("garden", "перец горох тыква морковь лук помидор огурец капуста картошка чеснок кукуруза",
         ["Грядка", "Огород", "Урожай", "Овощи", "Дача", "Осенний урожай", "Овощная корзина",
          "На грядке", "Рагу", "Овощной суп"]),
        ("beach", "банан кокос манго киви ананас лимон апельсин арбуз дыня авокадо персик виноград",
         ["Тропики", "Юг", "Жаркие страны", "Фрукты с юга", "Сочные фрукты", "Южный базар",
          "Сладкие фрукты", "Заморские фрукты", "Спелые фрукты", "Фруктовая лавка"]),
    ], {1: ("Первый урожай", "table", "груша банан яблоко"),
        2: ("Ваза", "table", "виноград груша персик"),
        3: ("Тропики", "beach", "арбуз киви ананас")}),
    3: ((10, 15), [
        ("kitchen", "тарелка ложка палочки чайник чашка банка солонка сковородка кувшин",
         ["Посуда", "Буфет", "Кухонная полка", "На кухне"]),
        ("table", "чайник чашка чай печенье мёд лимон молоко ложка бублик",
         ["Чаепитие", "К чаю", "Чайный стол", "Чай с гостями", "Гости"]),
        ("table", "торт кекс пончик шоколад конфета леденец мороженое вафля печенье",
         ["Сладости", "Десерт", "Кондитерская", "Сладкоежка", "Сладкий стол", "Угощение"]),
        ("kitchen", "хлеб батон круассан крендель пирог блины бублик торт кекс пончик печенье",
         ["Пекарня", "Выпечка", "Булочная", "Свежая выпечка"]),
        ("kitchen", "сыр масло яйцо молоко мясо сок капуста рис макароны консервы",
         ["Продукты", "Магазин", "Покупки", "Продуктовая корзина", "Список покупок"]),
        ("kitchen", "макароны лапша рис суши пицца бургер бутерброд суп попкорн сок тарелка ложка",
         ["Обед", "Ужин", "Кафе", "Столовая", "Меню", "Ресторан"]),
    ], {}),
    4: ((12, 16), [
        ("room", "дверь окно стул диван лампочка свеча часы телефон телевизор радио картина кувшин "
                 "кровать",
         ["Гостиная", "Комната", "Квартира", "Вечер дома", "Дома", "Уют"]),
        ("room", "мыло ванна душ унитаз зеркало щётка губка",
         ["Ванная", "Чистюля"]),
        ("shelf", "компьютер ноутбук клавиатура принтер мышка книга газета письмо коробка ножницы "
                  "календарь папка блокнот телефон",
         ["Кабинет", "Офис", "Письменный стол", "Рабочий стол", "Рабочее место"]),
        ("shelf", "книга карандаш ручка кисточка линейка скрепка кнопка ножницы папка рюкзак "
                  "блокнот портфель",
         ["Школа", "Парта", "Урок", "Канцтовары", "Первоклассник"]),
        ("shelf", "молоток топор пила отвёртка лестница магнит батарейка фонарик шестерёнка цепь "
                  "крючок огнетушитель ключ замок",
         ["Мастерская", "Гараж", "Ремонт", "Кладовка", "Сарай"]),
        ("room", "губка мыло метла ведро корзина щётка",
         ["Уборка"]),
        ("room", "мишка матрёшка джойстик кубик пазл шарик подарок коробка робот мяч",
         ["Детская", "Игрушки", "Чердак", "Сундук", "Игры дома", "Игровой уголок"]),
    ], {}),
    5: ((14, 18), [
        ("street", "машина автобус троллейбус трамвай такси грузовик трактор скорая джип мотоцикл "
                   "скутер велосипед самокат светофор колесо заправка остановка дорога",
         ["Улица", "Город", "Перекрёсток", "Шоссе", "Пробка", "На колёсах", "Проспект", "Дорога",
          "Час пик", "Дорожное движение", "Кто куда едет", "Поехали!", "Едем, едем",
          "Стоянка", "Шумная улица", "Городские улицы", "В дороге",
          "Гудки"]),
        ("sky", "самолёт вертолёт ракета парашют спутник чемодан билет рюкзак",
         ["Летим!", "Рейс", "Перелёт", "Взлёт", "В путь"]),
        ("beach", "корабль лодка яхта катер якорь круг компас карта фотоаппарат рюкзак",
         ["Гавань", "Причал", "Морское путешествие"]),
        ("street", "поезд паровоз трамвай рельсы билет чемодан светофор рюкзак",
         ["Вокзал", "Перрон", "Станция", "Поездка"]),
    ], {}),
    6: ((15, 18), [
        ("wardrobe", "футболка джинсы платье шорты майка носки кепка галстук халат жилет шарф пальто "
                     "сумка рюкзак кошелёк портфель чемодан зеркало очки",
         ["Гардероб", "Шкаф", "Примерка", "В шкафу", "Одеваемся", "Наши вещи", "Мои вещи", "Сборы",
          "Что надеть?", "Переодеваемся"]),
        ("beach", "купальник шорты плавки майка кепка шляпа очки зонт веер футболка маска шлёпанцы",
         ["Купальный сезон", "На солнышке", "Загар", "Летний отдых", "Зной", "Курорт", "Бассейн"]),
        ("stage", "платье галстук шляпа туфля сумочка бантик веер кольцо корона бусы помада "
                  "подарок шарик зеркало",
         ["Бал", "Праздник", "Вечеринка", "Праздничный вечер", "Карнавал", "Торжество", "День рождения"]),
        ("wardrobe", "туфля ботинок кроссовка сапог босоножка шлёпанцы носки шарф перчатки пальто "
                     "зонт сумка",
         ["Прихожая", "У двери", "Собираемся гулять", "На прогулку"]),
        ("wardrobe", "ножницы нитки иголка булавка платье жилет пальто галстук",
         ["Ателье", "Шитьё"]),
    ], {}),
    7: ((17, 21), [
        ("stage", "колокольчик гитара скрипка саксофон труба барабан гармошка дудочка микрофон "
                  "наушники ноты пианино радио диск",
         ["Концерт", "Оркестр", "Сцена", "Репетиция", "Ансамбль", "Фестиваль", "Урок музыки",
          "Музыканты", "Песня", "Студия"]),
        ("stadium", "мяч ракетка кубок медаль клюшка перчатка кегли мишень ворота секундомер майка "
                    "скейт ролики",
         ["Стадион", "Матч", "Турнир", "Финал", "Спортзал", "Олимпиада", "Чемпионат",
          "Тренировка"]),
        ("snow", "лыжи коньки клюшка санки снеговик снежинка ёлка шарф перчатки пальто сапог",
         ["Зимние забавы", "Снежная горка", "Зимний отдых", "Зимние игры"]),
        ("meadow", "удочка палатка бумеранг пазл кубик пешка мяч скейт велосипед ролики самокат "
                   "шарик подарок",
         ["Летние забавы", "Хобби", "Лагерь", "Игры", "Увлечения", "Каникулы", "Выходные",
          "Игры во дворе"]),
    ], {}),
    8: ((18, 22), [
        ("meadow", "тюльпан роза подсолнух клевер росток букет листья веточка улитка пчела муравей "
                   "бабочка жук червяк гусеница кузнечик паутина",
         ["Цветущий луг", "Сад", "Клумба", "Поле", "Весна", "Парк", "Май", "Лето в саду"]),
        ("sky", "солнце луна месяц облако дождь радуга молния звезда комета планета смерч гроза "
                "ветер туман снежинка",
         ["Над головой", "Небосвод", "Небо", "Высь", "Небеса", "Высоко-высоко", "Что в небе?",
          "В вышине"]),
        ("beach", "волна капля ракушка коралл камень пальма краб медуза солнце облако",
         ["Берег", "Морской берег", "Побережье", "У моря"]),
        ("savanna", "гора вулкан огонь камень кактус пустыня солнце облако молния смерч змея ящерица "
                    "скорпион верблюд",
         ["Дикий край", "Край света", "Горы и пустыни"]),
        ("forest", "дерево ёлка мухомор каштан перо гнездо ёж сова медведь волк лиса олень лось "
                   "барсук бобр черника листья",
         ["Лесная жизнь", "Глухомань", "Дебри", "Лесная опушка", "Тропа", "Глушь",
          "Лесная поляна"]),
    ], {}),
}


def read_lexicon(content):
    """word -> (tiles, topics): the syllables cut at '*' and '|', stress marks dropped."""
    words = {}
    for line in (content / "lexicon.tsv").read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        word, slogs, _, topics, _ = line.split("\t")
        words[word] = (re.split(r"[*|]", slogs.replace("+", "")), set(topics.split()))
    return words


def read_conflicts(content):
    pairs = set()
    for line in (content / "conflicts.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            first, *others = line.split()
            pairs |= {(first, o) for o in others} | {(o, first) for o in others}
    return pairs


def read_levels(content, pack):
    path = content / "levels" / f"pack{pack}.tsv"
    if not path.exists():
        return []
    out = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            out.append(set(line.split("\t")[3].split()))
    return out


def is_near(a, b):
    shared = len(a & b)
    return shared >= 3 and len(a) - shared <= 2 and len(b) - shared <= 2


def hard_tile(tile):
    """A tile a beginner stumbles on: two consonants side by side."""
    vowels = set("аеёиоуыэюя")
    return any(x not in vowels and y not in vowels and y not in "ьъй" for x, y in zip(tile, tile[1:]))


def beginner_cost(tiles):
    return 80 * max(0, len(tiles) - 2) + 40 * sum(hard_tile(t) for t in tiles)


def scene_order(scenes):
    """Interleaves the scenes evenly, each as often as it has captions."""
    total = sum(len(s[2]) for s in scenes)
    taken = [0] * len(scenes)
    order = []
    for n in range(total):
        pick = max(range(len(scenes)),
                   key=lambda i: (len(scenes[i][2]) * (n + 1) / total - taken[i], -i))
        order.append(pick)
        taken[pick] += 1
    return order


def draft_pack(pack, words, conflicts, others, rng):
    (t0, t1), scenes, fixed = PACKS[pack]
    order = scene_order(scenes)
    count = len(order)
    cap = max(2, count // SHARE_OF_LEVELS)
    used, drafted, near_pairs = {}, [], 0
    caption_of = [list(s[2]) for s in scenes]
    lines = []
    for level in range(1, count + 1):
        si = order[level - 1]
        target = min(25, round(t0 + (t1 - t0) * (level - 1) / (count - 1)))
        backdrop, pool_text, _ = scenes[si]
        if level in fixed:
            caption, backdrop, fixed_words = fixed[level]
            pick = fixed_words.split()
            holder = next((c for c in caption_of if caption in c), caption_of[si])
            holder.remove(caption) if caption in holder else holder.pop(0)
        else:
            caption = caption_of[si].pop(0)
            pool = [w for w in pool_text.split() if w in words and used.get(w, 0) < cap]
            season = "summer" if backdrop in SNOW else "winter" if backdrop in SUMMER_BACKDROPS else None
            pool = [w for w in pool if season not in words[w][1]]
            best = None
            for _ in range(8000):
                pick = rng.sample(pool, min(rng.randint(3, 8), len(pool)))
                if len(pick) < 3 or any((a, b) in conflicts for a in pick for b in pick):
                    continue
                n = sum(len(words[w][0]) for w in pick)
                if n > 25:
                    continue
                s = set(pick)
                if any(s <= o or o <= s or (len(s - o) <= 1 and len(o - s) <= 1) for o in drafted + others):
                    continue
                near = sum(is_near(s, o) for o in drafted)
                if near_pairs + near > NEAR_PAIRS_CAP:
                    continue
                score = (max(0, abs(n - target) - 1) * 1000 + abs(n - target) * 100 + near * 60 +
                         sum(used.get(w, 0) ** 2 for w in pick) * (2 if pack == 1 else 10))
                if pack == 1:
                    score += sum(beginner_cost(words[w][0]) for w in pick)
                else:
                    score += 15 * len(pick)  # fewer, longer words leave the others for later levels
                if best is None or score < best[0]:
                    best = (score, pick)
            if best is None:
                return None
            pick = best[1]
        s = set(pick)
        near_pairs += sum(is_near(s, o) for o in drafted)
        drafted.append(s)
        for w in pick:
            used[w] = used.get(w, 0) + 1
        lines.append((level, caption, backdrop, pick, abs(sum(len(words[w][0]) for w in pick) - target)
                      if level not in fixed else 0))
    return lines


def main():
    content = Path(sys.argv[1])
    packs = [int(p) for p in sys.argv[2:]] or list(PACKS)
    words, conflicts = read_lexicon(content), read_conflicts(content)
    for pack in packs:
        if pack not in PACKS:
            sys.exit(f"pack {pack} has no scenes here to draft from")
        others = [s for p in range(1, 100) if p != pack for s in read_levels(content, p)]
        # The greedy draft can use up a scene's words before its last levels: of several seeds,
        # keep the draft whose levels come nearest their tile counts.
        best = None
        for attempt in range(TRIES):
            lines = draft_pack(pack, words, conflicts, others, random.Random(1000 + pack + 100 * attempt))
            if lines is not None:
                miss = sum(max(0, line[4] - 1) * 10 + line[4] for line in lines)
                if best is None or miss < best[0]:
                    best = (miss, lines)
        if best is None:
            sys.exit(f"pack {pack}: no draft holds the rules; widen its scenes")
        # Numbered by their tiles, easiest first, so the pack grows harder without dips; the
        # levels given whole keep their places.
        fixed = PACKS[pack][2]
        loose = sorted((line for line in best[1] if line[0] not in fixed),
                       key=lambda line: sum(len(words[w][0]) for w in line[3]))
        ordered = [next(line for line in best[1] if line[0] == n) if n in fixed else loose.pop(0)
                   for n in range(1, len(best[1]) + 1)]
        out = ["# level<TAB>caption<TAB>backdrop<TAB>words in order (space separated)"]
        for level, (_, caption, backdrop, pick, _) in enumerate(ordered, 1):
            out.append(f"{level}\t{caption}\t{backdrop}\t{' '.join(pick)}")
        (content / "levels" / f"pack{pack}.tsv").write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
