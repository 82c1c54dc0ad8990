-- What the program needs in a database of its own before anyone logs in:
-- user statuses, the collector's module, the function codes its screens
-- check, every system parameter it reads with its default value, and on a
-- new database the standard profiles. Rows a site (or the demo) already has
-- are left as they are: this step adds only what is missing.

INSERT INTO tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) VALUES
    (1, 'Ativo'),
    (2, 'Inativo')
    ON CONFLICT (cdUsuarioStatus) DO NOTHING;

INSERT INTO tbModulo (cdModulo, nmModulo, Versao) VALUES
    (3, 'Coletor', NULL)
    ON CONFLICT (cdModulo) DO NOTHING;

-- Historico 1: the screen writes history rows. Function 1 is the user
-- maintenance of coletor-db.
INSERT INTO tbFuncao (cdFuncao, nmFuncao, Historico) VALUES
    (1, 'Usuário - Cadastro', 1),
    (4, 'Entrada - Conferência', 1),
    (6, 'Entrada - Lotes do Produto', 0),
    (7, 'Entrada - Segregado', 0),
    (9, 'Produto - Cadastro', 1),
    (13, 'Produto - Lotes', 1),
    (14, 'Produto - EANs', 1),
    (15, 'Entrada - Inserir Produto', 0),
    (17, 'Entrada - Devolução', 0),
    (20, 'Entrada - Exibir Divergência', 0),
    (25, 'Caixa de Separação - Cadastro', 1),
    (26, 'Caixa de Separação - Retorno', 1),
    (31, 'Saída - Registrar Volume em Expedição', 1),
    (35, 'Carga - Conferência', 1),
    (36, 'Carga - Carregamento', 1),
    (39, 'Saída - Separação Caixa Fechada', 1),
    (40, 'Saída - Reiniciar Conferência de Outro Usuário', 0),
    (41, 'Saída - Conferir Volume já Conferido', 0),
    (43, 'Saída - Finalizar Conferência com Falta', 0),
    (51, 'Entrada - Alterar Tipo', 0),
    (53, 'Carga - Cancelar Conferência', 0),
    (65, 'Movimentação de Estoque', 1),
    (67, 'Inventário - Contagem', 1),
    (76, 'Reposição em Picking', 1),
    (79, 'Separação - Corte de Quantidade', 0),
    (80, 'Equipamento Transitável - Cadastro', 1),
    (82, 'Separação Consolidada', 1),
    (85, 'Entrada - Autorizar Produto SNGPC', 0)
    ON CONFLICT (cdFuncao) DO NOTHING;

-- The defaults (README, "System parameters"). A new database numbers them
-- 1 to 27; a database that already has parameters numbers the missing ones
-- after its highest code.
INSERT INTO tbParametro (cdParametro, nmParametro, vlParametro)
SELECT (SELECT COALESCE(MAX(cdParametro), 0) FROM tbParametro) + v.column1, v.column2, v.column3
FROM (VALUES
    (1, 'separacaocoletor', '1'),
    (2, 'Ativar Conferência Automática', '0'),
    (3, 'ReposicaoColetor', '2'),
    (4, 'expPermitirDigitacaoColetor', '1'),
    (5, 'endMascaraPicking', 'L.00.00.00;0;_'),
    (6, 'endMascaraPallet', '00.00.00.00;0;_'),
    (7, 'Forçar Beepagem de Produto Individual', '0'),
    (8, 'Liberar Corte na Separação', '0'),
    (9, 'SKU mínimo para Beep Individual', '0'),
    (10, 'saiIndicadorSeparacaoMeta', '120'),
    (11, 'saiIndicadorSeparacaoAceitavel', '90'),
    (12, 'SNGPC_Confronta_Quantidade_Lote_Venda', '1'),
    (13, 'entPermitirAlterarTipo', '0'),
    (14, 'EntForcarRegChegadaCarga', '0'),
    (15, 'saiEficienciaMinima', '85'),
    (16, 'saiBuscarAreaEspera', '1'),
    (17, 'ArmazenagemVisualizarEstoque', '1'),
    (18, 'entIndicadoresEficienciaMeta', '100'),
    (19, 'entIndicadoresEficienciaAceitavel', '80'),
    (20, 'saiIndicadoresProdutividadeMeta', '150'),
    (21, 'saiIndicadoresProdutividadeAceitavel', '100'),
    (22, 'saiDesconsiderarReposicao', '0'),
    (23, 'saiExibirDadosCliente', '1'),
    (24, 'saiTipoSeparacao', '1'),
    (25, 'IndSepUnErro', '0'),
    (26, 'IndSepUnHora', '0'),
    (27, 'gs1SeparadorColetor', '')
) v
WHERE NOT EXISTS (SELECT 1 FROM tbParametro p WHERE p.nmParametro = v.column2);

-- Standard profiles, on a database that has none yet (profile 0 is the
-- system's): operators get the task screens, supervisors and
-- administrators every function; all three the collector's module.
INSERT INTO tbUsuarioPerfil (cdPerfil, nmPerfil)
SELECT v.column1, v.column2
FROM (VALUES (1, 'Operador'), (2, 'Supervisor'), (3, 'Administrador')) v
WHERE NOT EXISTS (SELECT 1 FROM tbUsuarioPerfil p WHERE p.cdPerfil <> 0);

INSERT INTO tbUsuarioPerfilModulo (cdPerfil, cdModulo)
SELECT p.cdPerfil, 3 FROM tbUsuarioPerfil p
WHERE p.cdPerfil IN (1, 2, 3)
  AND NOT EXISTS (SELECT 1 FROM tbUsuarioPerfilModulo pm WHERE pm.cdPerfil IN (1, 2, 3))
  AND NOT EXISTS (SELECT 1 FROM tbUsuario u WHERE u.cdUsuario <> 0)
  AND NOT EXISTS (SELECT 1 FROM tbUsuarioPerfilFuncao);

INSERT INTO tbUsuarioPerfilFuncao (cdPerfil, cdFuncao)
SELECT p.cdPerfil, f.cdFuncao FROM tbUsuarioPerfil p, tbFuncao f
WHERE (p.cdPerfil IN (2, 3)
       OR (p.cdPerfil = 1 AND f.cdFuncao IN (4, 9, 13, 14, 25, 26, 31, 35, 36, 39, 65, 67, 76, 80, 82)))
  AND f.cdFuncao <> 1
  AND NOT EXISTS (SELECT 1 FROM tbUsuarioPerfilFuncao)
  AND NOT EXISTS (SELECT 1 FROM tbUsuario u WHERE u.cdUsuario <> 0);
