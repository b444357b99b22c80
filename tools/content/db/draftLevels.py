#!/usr/bin/env python3
"""Drafts the level files of content/levels/ from the lexicon with a fixed seed.

The draft is only a starting point: the committed files are the source of the game, and authors
edit them by hand afterwards. Running this again overwrites the level files, so do it only for a
new pack or a fresh start:  python3 tools/content/db/draftLevels.py content  [pack ...]
"""
import random
import sys
from pathlib import Path

# Per pack: (word count at the first and last level, tiles at the first and last level, scenes).
# A scene: (backdrop, topics whose words it draws, captions to hand out in order).
PACKS = {
    1: ((3, 4), (7, 12), [
        ("garden", {"ogorod"}, ["Грядка", "Огород", "Урожай", "Дача", "Теплица", "Борщ", "Щи",
                                "Рагу", "Засолка", "Осень"]),
        ("table", {"bowl", "sad", "berry"}, ["Ваза", "Рынок", "Прилавок", "Компот", "Варенье",
                                             "Полдник", "Витамины", "Корзинка", "Сок", "Ярмарка"]),
        ("beach", {"tropic", "bakhcha"}, ["Тропики", "Юг", "Пляж", "Лето", "Остров", "Жара",
                                          "Отпуск", "Пальмы", "Море", "Каникулы"]),
    ]),
    2: ((3, 5), (9, 14), [
        ("meadow", {"farm", "pond"}, ["Ферма", "Деревня", "Скотный двор", "Луг", "Пастбище", "У бабушки",
                              "Хутор", "Пруд"]),
        ("forest", {"forest", "insect"}, ["Лес", "Чаща", "Опушка", "Поляна", "Тайга", "Тропинка",
                                          "Пенёк", "Бор"]),
        ("savanna", {"savanna", "zoo", "desert"}, ["Зоопарк", "Саванна", "Сафари", "Африка",
                                                   "Вольер", "Джунгли", "Заповедник"]),
        ("underwater", {"sea"}, ["Море", "Океан", "Риф", "Глубина", "Лагуна", "Прибой",
                                  "Аквариум"]),
    ]),
    3: ((4, 5), (11, 16), [
        ("kitchen", {"dish", "bake", "food"}, ["Кухня", "Обед", "Ужин", "Завтрак", "Плита",
                                               "Буфет", "Столовая", "Кафе", "Шведский стол",
                                               "Повар"]),
        ("table", {"sweet", "tea", "bake"}, ["Чаепитие", "Десерт", "Сладости", "Пекарня",
                                             "Кондитерская", "Самовар", "Праздник", "Гости",
                                             "Именины", "Выпечка"]),
        ("kitchen", {"fridge", "fastfood", "drink", "food"}, ["Холодильник", "Перекус", "Пикник",
                                                              "Закуска", "Фастфуд", "Буфет",
                                                              "Ланч", "Кладовка", "Продукты",
                                                              "Магазин"]),
    ]),
    4: ((4, 6), (13, 18), [
        ("room", {"room", "bedroom", "bath"}, ["Гостиная", "Комната", "Уют", "Квартира",
                                               "Новоселье", "Вечер дома", "Интерьер", "Дома"]),
        ("shelf", {"office", "school"}, ["Кабинет", "Школа", "Парта", "Урок", "Офис",
                                         "Канцтовары", "Письменный стол", "Библиотека"]),
        ("shelf", {"tool", "sewing", "clean"}, ["Мастерская", "Гараж", "Кладовка", "Ремонт",
                                                "Чулан", "Шитьё", "Уборка", "Сарай"]),
        ("room", {"toy", "medical", "travel", "money", "science"},
         ["Чердак", "Сундук", "Находки", "Коллекция", "Антресоль", "Всякая всячина",
          "Барахолка"]),
    ]),
    5: ((5, 6), (14, 20), [
        ("street", {"road", "city"}, ["Улица", "Город", "Перекрёсток", "Шоссе", "Пробка",
                                      "Остановка", "Проспект", "Парковка", "Автострада",
                                      "Центр"]),
        ("sky", {"air", "space", "travel"}, ["Небо", "Аэропорт", "Облака", "Полёт",
                                             "Космодром", "Авиашоу", "Взлёт", "Рейс"]),
        ("beach", {"water", "travel"}, ["Гавань", "Причал", "Порт", "Речка", "Залив",
                                         "Регата", "Круиз", "Маяк"]),
        ("snow", {"winter", "rail", "sportgear", "road"}, ["Зима", "Гололёд", "Метель", "Снегопад",
                                                           "Мороз", "Сугробы", "Зимняя дорога",
                                                           "Стоянка"]),
    ]),
    6: ((5, 7), (14, 20), [
        ("wardrobe", {"casual", "winter", "shoes", "sewing"}, ["Гардероб", "Шкаф", "Прихожая", "Примерка",
                                                     "Зимой", "Прогулка", "Ателье", "Мода",
                                                     "Обувь", "Сборы"]),
        ("beach", {"summer", "beach", "accessory"}, ["Пляж", "Лето", "Бассейн", "Курорт", "Жара", "Загар",
                                        "Отдых", "Солнце", "Отпуск", "Побережье"]),
        ("stage", {"party", "accessory", "work", "dance"}, ["Бал", "Праздник", "Вечеринка",
                                                            "Театр", "Наряд", "Шкатулка",
                                                            "Работа", "Витрина", "Карнавал",
                                                            "Свадьба"]),
    ]),
    7: ((6, 8), (18, 24), [
        ("stage", {"music"}, ["Концерт", "Оркестр", "Сцена", "Репетиция", "Рок", "Джаз",
                              "Ансамбль", "Студия", "Фестиваль", "Дискотека"]),
        ("stadium", {"sport", "award", "ball", "game"}, ["Стадион", "Матч", "Турнир", "Финал",
                                                         "Спортзал", "Олимпиада", "Чемпионат",
                                                         "Тренировка", "Пьедестал", "Эстафета"]),
        ("snow", {"winter", "hobby", "sportgear", "award", "game"}, ["Досуг", "Хобби", "Выходные", "Лагерь",
                                                                    "Поход", "Каникулы", "Отдых", "Игры",
                                                                    "Свободное время", "Увлечения"]),
    ]),
    8: ((6, 8), (18, 23), [
        ("meadow", {"flower", "tree", "garden", "field"}, ["Луг", "Сад", "Клумба", "Поле", "Весна",
                                                           "Парк", "Роща", "Май"]),
        ("sky", {"sky", "space", "weather"}, ["Небо", "Ночь", "Погода", "Высь", "Небеса",
                                                "Над нами", "Звездопад", "Стихии"]),
        ("beach", {"water", "sea", "land", "desert", "weather"}, ["Берег", "Скалы", "Побережье", "Дикий край",
                                                       "Путешествие", "Экспедиция", "Край света"]),
        ("forest", {"forest", "winter", "insect"}, ["Лес", "Тайга", "Чаща", "Опушка", "Бор",
                                                     "Тропа", "Глушь"]),
    ]),
}
PACK_TOPIC = {1: "fruit", 2: "animal", 3: "kitchen", 4: "house", 5: "transport", 6: "clothes",
              7: "musicsport", 8: "nature"}


def read_lexicon(content):
    words = {}
    for line in (content / "lexicon.tsv").read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        word, slogs, _, topics = line.split("\t")
        words[word] = (len(slogs.split("*")), set(topics.split()))
    return words


def read_conflicts(content):
    pairs = set()
    for line in (content / "conflicts.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            first, *others = line.split()
            pairs |= {(first, o) for o in others} | {(o, first) for o in others}
    return pairs


def lerp(a, b, t):
    return round(a + (b - a) * t)


def draft_pack(pack, words, conflicts, rng):
    (w0, w1), (t0, t1), scenes = PACKS[pack]
    topic = PACK_TOPIC[pack]
    used = {}
    captions = [list(s[2]) for s in scenes]
    lines = []
    for level in range(1, 31):
        t = (level - 1) / 29
        count, tiles = lerp(w0, w1, t), min(25, lerp(t0, t1, t))
        si = (level - 1) % len(scenes)
        backdrop, topics, _ = scenes[si]
        pool = [w for w, (_, tp) in words.items() if topic in tp and tp & topics]
        if pack == 1 and level == 1:
            lines.append((level, "Первый урожай", "table", ["груша", "банан", "яблоко"]))
            continue
        best = None
        for _ in range(6000):
            n_words = rng.randint(count, min(8, count + (2 if pack >= 5 else 1)))
            pick = rng.sample(pool, min(n_words, len(pool)))
            if any((a, b) in conflicts for a in pick for b in pick):
                continue
            n = sum(words[w][0] for w in pick)
            if n > 25:
                continue
            score = max(0, abs(n - tiles) - 1) * 100 + abs(n - tiles) + sum(used.get(w, 0) ** 2 for w in pick)
            if best is None or score < best[0]:
                best = (score, pick)
        if best is None:
            sys.exit(f"pack {pack} level {level}: no draft from {len(pool)} words")
        for w in best[1]:
            used[w] = used.get(w, 0) + 1
        caption = captions[si].pop(0) if captions[si] else f"Уровень {level}"
        lines.append((level, caption, backdrop, best[1]))
    return lines


def main():
    content = Path(sys.argv[1])
    packs = [int(p) for p in sys.argv[2:]] or list(PACKS)
    words, conflicts = read_lexicon(content), read_conflicts(content)
    for pack in packs:
        rng = random.Random(1000 + pack)
        out = ["# level<TAB>caption<TAB>backdrop<TAB>words in order (space separated)"]
        for level, caption, backdrop, pick in draft_pack(pack, words, conflicts, rng):
            out.append(f"{level}\t{caption}\t{backdrop}\t{' '.join(pick)}")
        (content / "levels" / f"pack{pack}.tsv").write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
