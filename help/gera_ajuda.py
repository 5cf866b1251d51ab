#!/usr/bin/env python3
"""Builds the help book's HTML pages and the Qt Help project from our sources.

  gera_ajuda.py PASTA_AJUDA MENSAGENS.TXT PASTA_SAIDA [PAGINA_GERADA.html ...]

Pages named after the output folder were written there by other build steps
(the file layout page) and join the book as they are.
PASTA_AJUDA holds topicos.txt (one topic per help context number, see the
head of that file), the hand-written pages (*.html) and the style sheet.
Each context number NNN becomes the page ctx-NNN.html with the keyword id
"ctx-NNN", which the program looks up when F1 asks for that number.
"""
import html
import os
import re
import shutil
import sys

entrada, arq_mensagens, saida = sys.argv[1:4]
geradas = sys.argv[4:]
os.makedirs(saida, exist_ok=True)

mensagens = {}
with open(arq_mensagens, encoding="utf-8") as f:
    for linha in f:
        m = re.match(r"^(\d{4}) (ERR|WAR|INF|CNF) (.*)$", linha.rstrip("\n"))
        if m:
            mensagens[m.group(1)] = (m.group(2), m.group(3))
TIPOS = {"ERR": "Erro", "WAR": "Aviso", "INF": "Informação", "CNF": "Confirmação"}


with open(os.path.join(entrada, "estilo.css"), encoding="utf-8") as f:
    # Inside every page: the viewer's text browser takes style sheets in the page best.
    ESTILO = "<style>\n" + f.read() + "</style>"
LINK_ESTILO = '<link rel="stylesheet" href="estilo.css">'


def pagina(titulo, corpo):
    return ('<!DOCTYPE html>\n<html lang="pt-BR"><head><meta charset="utf-8">'
            f'<title>{html.escape(titulo)}</title>'
            + ESTILO + '</head><body>\n'
            f'<h1>{html.escape(titulo)}</h1>\n{corpo}\n'
            '<p class="rodape"><a href="index.html">Sumário</a> · '
            '<a href="ctx-010.html">Como Fazer Para ...</a></p>\n</body></html>\n')


# --- topicos.txt: blocks "== NNN | Grupo | Título", then "janela:", "msg:" and text lines.
topicos = []
atual = None
with open(os.path.join(entrada, "topicos.txt"), encoding="utf-8") as f:
    for linha in f:
        linha = linha.rstrip("\n")
        if linha.startswith("#"):
            continue
        m = re.match(r"^== (\d+) \| ([^|]+) \| (.+)$", linha)
        if m:
            atual = {"n": int(m.group(1)), "grupo": m.group(2).strip(), "titulo": m.group(3).strip(),
                     "janela": "", "msg": [], "linhas": []}
            topicos.append(atual)
        elif atual is None or not linha.strip():
            if atual is not None:
                atual["linhas"].append("")
        elif linha.startswith("janela:"):
            atual["janela"] = linha[7:].strip()
        elif linha.startswith("msg:"):
            atual["msg"] += linha[4:].split()
        else:
            atual["linhas"].append(linha)

vistos = set()
for t in topicos:
    if t["n"] in vistos:
        sys.exit(f"topicos.txt: o contexto {t['n']} aparece duas vezes")
    vistos.add(t["n"])


def texto(linhas):
    partes, lista, par = [], [], []

    def fecha():
        if par:
            partes.append("<p>" + " ".join(par) + "</p>")
            par.clear()
        if lista:
            partes.append("<ul>" + "".join(f"<li>{i}</li>" for i in lista) + "</ul>")
            lista.clear()
    for l in linhas:
        if not l.strip():
            fecha()
        elif l.startswith("- "):
            if par:
                fecha()
            lista.append(l[2:])
        else:
            if lista:
                fecha()
            par.append(l)
    fecha()
    return "\n".join(partes)


def arquivo(n):
    return f"ctx-{n:03d}.html"


for t in topicos:
    corpo = ""
    if t["janela"]:
        corpo += f'<p class="janela">Janela: {html.escape(t["janela"])}</p>\n'
    corpo += texto(t["linhas"])
    if t["msg"]:
        corpo += "\n<h2>Mensagens deste campo</h2>\n<table>\n"
        for c in t["msg"]:
            if c not in mensagens:
                sys.exit(f"topicos.txt: a mensagem {c} do contexto {t['n']} não existe")
            tipo, msg = mensagens[c]
            corpo += (f"<tr><td>{c}</td><td>{TIPOS[tipo]}</td><td>{html.escape(msg)}</td></tr>\n")
        corpo += "</table>\n"
    with open(os.path.join(saida, arquivo(t["n"])), "w", encoding="utf-8") as f:
        f.write(pagina(t["titulo"], corpo))

# --- Hand-written pages, copied as they are.
manuais = sorted(n for n in os.listdir(entrada) if n.endswith(".html"))
for n in manuais:
    with open(os.path.join(entrada, n), encoding="utf-8") as f:
        texto_pagina = f.read()
    with open(os.path.join(saida, n), "w", encoding="utf-8") as f:
        f.write(texto_pagina.replace(LINK_ESTILO, ESTILO))
for n in geradas:
    with open(os.path.join(saida, n), encoding="utf-8") as f:
        texto_pagina = f.read()
    with open(os.path.join(saida, n), "w", encoding="utf-8") as f:
        f.write(texto_pagina.replace(LINK_ESTILO, ESTILO))
manuais = sorted(manuais + geradas)


def titulo_de(nome):
    with open(os.path.join(saida, nome), encoding="utf-8") as f:
        m = re.search(r"<title>(.*?)</title>", f.read(), re.S)
    return html.unescape(m.group(1).strip()) if m else nome


# --- Table of contents: the hand-written pages first, then the topics by group.
grupos = []
for t in topicos:
    if t["grupo"] not in grupos:
        grupos.append(t["grupo"])

indice = ["<ul>"]
for n in manuais:
    if n != "index.html":
        indice.append(f'<li><a href="{n}">{html.escape(titulo_de(n))}</a></li>')
indice.append("</ul>")
for g in grupos:
    indice.append(f"<h2>{html.escape(g)}</h2><ul>")
    for t in topicos:
        if t["grupo"] == g:
            indice.append(f'<li><a href="{arquivo(t["n"])}">{html.escape(t["titulo"])}</a></li>')
    indice.append("</ul>")
with open(os.path.join(saida, "index.html"), encoding="utf-8") as f:
    capa = f.read()
with open(os.path.join(saida, "index.html"), "w", encoding="utf-8") as f:
    f.write(capa.replace("<!--SUMARIO-->", "\n".join(indice)))

# --- Qt Help project and collection.
q = html.escape
toc = ['<section title="Ajuda do PLKOVA" ref="index.html">']
for n in manuais:
    if n != "index.html":
        toc.append(f'<section title="{q(titulo_de(n))}" ref="{n}"/>')
for g in grupos:
    primeiro = next(t for t in topicos if t["grupo"] == g)
    toc.append(f'<section title="{q(g)}" ref="{arquivo(primeiro["n"])}">')
    for t in topicos:
        if t["grupo"] == g:
            toc.append(f'<section title="{q(t["titulo"])}" ref="{arquivo(t["n"])}"/>')
    toc.append("</section>")
toc.append("</section>")

chaves = []
for t in topicos:
    chaves.append(f'<keyword name="{q(t["titulo"])}" id="ctx-{t["n"]}" ref="{arquivo(t["n"])}"/>')
for n in manuais:
    chaves.append(f'<keyword name="{q(titulo_de(n))}" ref="{n}"/>')

arquivos = [arquivo(t["n"]) for t in topicos] + manuais
with open(os.path.join(saida, "plkova.qhp"), "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<QtHelpProject version="1.0">\n'
            '<namespace>br.com.plkova.ajuda</namespace>\n<virtualFolder>ajuda</virtualFolder>\n'
            '<filterSection>\n<toc>\n' + "\n".join(toc) + '\n</toc>\n<keywords>\n' + "\n".join(chaves) +
            '\n</keywords>\n<files>\n' + "\n".join(f"<file>{a}</file>" for a in arquivos) +
            '\n</files>\n</filterSection>\n</QtHelpProject>\n')
with open(os.path.join(saida, "plkova.qhcp"), "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<QHelpCollectionProject version="1.0">\n'
            '<docFiles><generate><file><input>plkova.qhp</input><output>plkova.qch</output></file>'
            '</generate><register><file>plkova.qch</file></register></docFiles>\n'
            '</QHelpCollectionProject>\n')
